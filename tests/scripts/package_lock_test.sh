#!/usr/bin/env bash
# scripts/run and scripts/test while another package installation holds the package system's
# lock (an updater at login): they say so, wait and go on once it is free; they give up with a
# clear message once it has been held too long; any other failure of apt-get is shown at once.
# apt-get and dpkg-query are stand-ins here that answer as the real ones do.
#   package_lock_test.sh
set -uo pipefail
# shellcheck source=../window/common.sh
. "$(dirname "$0")/../window/common.sh"
setup=$(cd "$(dirname "$0")/../../scripts" && pwd)/setup.sh
make_work_folder
mkdir -p "$work/bin"
cat >"$work/bin/dpkg-query" <<'STANDIN'
#!/bin/sh
exit 1
STANDIN
# Answers the first $LOCKED calls as apt-get does when another process holds dpkg's lock, then
# with $THEN ("ok", or a message to fail with); counts its calls in $work/calls.
cat >"$work/bin/apt-get" <<'STANDIN'
#!/bin/bash
calls=$(($(cat "$COUNT" 2>/dev/null || echo 0) + 1))
echo $calls >"$COUNT"
if [ "$calls" -le "$LOCKED" ]; then
  echo "E: Could not get lock /var/lib/dpkg/lock-frontend. It is held by process 4242 (unattended-upgr)"
  echo "E: Unable to acquire the dpkg frontend lock (/var/lib/dpkg/lock-frontend), is another process using it?"
  exit 100
fi
[ "$THEN" = ok ] && exit 0
echo "$THEN"
exit 100
STANDIN
chmod +x "$work/bin/dpkg-query" "$work/bin/apt-get"

# install_case NAME LOCKED THEN WAIT STATUS CALLS OUT ERR: installs one missing package with
# ondrevi2_lock_wait WAIT; expects STATUS, CALLS calls of apt-get ("-": any number), and exactly
# OUT and ERR.
install_case() {
  local name=$1 locked=$2 then=$3 wait=$4 status=$5 calls=$6 out=$7 err=$8
  rm -f "$work/calls"
  (
    export PATH="$work/bin:$PATH" COUNT=$work/calls LOCKED=$locked THEN=$then
    # shellcheck source=../../scripts/setup.sh
    . "$setup"
    set +e
    ondrevi2_as_root() { "$@"; }
    ondrevi2_lock_wait=$wait
    ondrevi2_lock_retry=0.2
    ondrevi2_install_packages pendulum-bob
  ) >"$work/out" 2>"$work/err"
  local code=$?
  [ $code -eq "$status" ] || fail "$name: status $code, expected $status"
  [ "$calls" = - ] || [ "$(cat "$work/calls")" = "$calls" ] ||
    fail "$name: apt-get called $(cat "$work/calls") times"
  [ "$(cat "$work/out")" = "$out" ] || fail "$name: printed '$(cat "$work/out")'"
  [ "$(cat "$work/err")" = "$err" ] || fail "$name: said '$(cat "$work/err")'"
  echo "$name: status $code after $(cat "$work/calls") calls: $(tr '\n' '|' <"$work/out")$(tr '\n' '|' <"$work/err")"
}

installing="Installing 1 Debian packages: pendulum-bob"
waiting="Another package installation (process 4242, unattended-upgr) holds the package system's lock: waiting up to 30 s for it to finish."
install_case "free at once" 0 ok 30 0 2 "$installing" ""
# The lists' update, then the installation, each waiting its turn.
install_case "held, then free" 3 ok 30 0 5 "$installing
$waiting" ""
install_case "held too long" 1000 ok 1 2 - "$installing
${waiting/30 s/1 s}" \
  "Another package installation (process 4242, unattended-upgr) still holds the package system's lock after 1 s; run $0 again once it has finished."
install_case "another failure" 0 "E: Unable to locate package pendulum-bob" 30 1 1 "$installing" \
  "E: Unable to locate package pendulum-bob"
exit $((failures > 0))
