#!/usr/bin/env bash
# ondrevi2-headless on a real full disk and a real read-only mount (small tmpfs mounts): the
# first run's video.dat stops the program with error 61 ("Disk full") or 70 ("Permission
# denied"), the outputs fail naming the system's reason, earlier files stay as they were and no
# temporary is left.
#   full_disk.sh HEADLESS
# Exits 77 (skip) where a tmpfs may not be mounted (it needs root).
set -uo pipefail
# shellcheck source=../support/common.sh
. "$(dirname "$0")/../support/common.sh"

headless=$(realpath "$1")
work=$(mktemp -d)
mounted=()
cleanup() {
  local point
  for point in "${mounted[@]}"; do umount "$point" 2>/dev/null; done
  rm -rf "$work"
}
trap cleanup EXIT

# Mounts a tmpfs of size $2 on $work/$1.
mount_tmpfs() {
  mkdir -p "$work/$1"
  mount -t tmpfs -o "size=$2" tmpfs "$work/$1" 2>/dev/null || return 1
  mounted+=("$work/$1")
}
if ! mount_tmpfs probe 64k; then
  echo "SKIP: a tmpfs cannot be mounted here (this test needs root)"
  exit 77
fi

passed=0
outputs=(trace.csv shot.png screen.txt)

# A disk with dat/ (holding video.dat when $2 is "stored") and the earlier outputs.
prepare_disk() {
  mkdir -p "$work/$1/dat"
  [ "$2" = stored ] && printf '%s' "$vga_dat" >"$work/$1/dat/video.dat"
  local name
  for name in "${outputs[@]}"; do printf 'earlier %s' "$name" >"$work/$1/$name"; done
}

# first_run DISK CODE MESSAGE: a first run on DISK stops with the set-up's report of CODE.
first_run() {
  local what="first run on the $1 disk"
  (cd "$work/$1" && "$headless" --workdir dat --keys '{enter}{enter}' --frames 3 \
    --text "$work/screen-$1.txt") >/dev/null 2>"$work/err" </dev/null
  local status=$? before=$failures
  [ $status -eq 0 ] || fail "$what: status $status: $(cat "$work/err")"
  grep -A1 "^Unrecoverable error = $2 *$" "$work/screen-$1.txt" | tail -n 1 |
    grep -q "^$3 in module SETUP *$" || fail "$what: no report of error $2 ($3)"
  [ -z "$(ls -A "$work/$1/dat")" ] || fail "$what: dat/ holds $(ls -A "$work/$1/dat")"
  [ $failures -eq $before ] && passed=$((passed + 1)) && echo "ok: $what: error $2, $3"
}

# outputs_fail DISK REASON STOP OUTPUT...: every OUTPUT written to DISK fails with REASON and
# keeps its earlier file; the run's stop line is STOP ("" for a trace that stops it before).
outputs_fail() {
  local disk=$1 reason=$2 expected=$3
  shift 3
  local what="$* on the $disk disk" name arguments=()
  for name in "$@"; do
    case $name in
      trace.csv) arguments+=(--trace "$name") ;;
      shot.png) arguments+=(--screenshot "$name") ;;
      screen.txt) arguments+=(--text "$name") ;;
    esac
  done
  (cd "$work/$disk" && "$headless" --workdir dat --frames 50 "${arguments[@]}") >/dev/null \
    2>"$work/err" </dev/null
  local status=$? before=$failures
  [ $status -eq 1 ] || fail "$what: status $status, expected 1"
  for name in "$@"; do
    expected+=${expected:+$'\n'}"ondrevi2-headless: cannot write $name: $reason"
    [ "$(cat "$work/$disk/$name")" = "earlier $name" ] || fail "$what: $name was changed"
  done
  [ "$(cat "$work/err")" = "$expected" ] || fail "$what: stderr '$(cat "$work/err")'"
  local left
  left=$(cd "$work/$disk" && find . -name '.*.??????' -type f)
  [ -z "$left" ] || fail "$what: temporaries left: $left"
  [ $failures -eq $before ] && passed=$((passed + 1)) && echo "ok: $what: $reason"
}

# Two disks of each kind, one for a first run and one for the outputs: full (whatever the files
# need beyond what is there is refused) and read-only (made so once the files are in place).
for kind in full ro; do
  for use in first outputs; do
    disk=$kind-$use
    mount_tmpfs $disk 256k || fail "cannot mount $disk"
    prepare_disk $disk "$([ $use = outputs ] && echo stored)"
    if [ $kind = full ]; then
      dd if=/dev/zero of="$work/$disk/filler" bs=4k 2>/dev/null
    else
      mount -o remount,ro "$work/$disk" || fail "cannot make $disk read-only"
    fi
  done
done
first_run full-first 61 "Disk full"
outputs_fail full-outputs "No space left on device" "frame limit" "${outputs[@]}"
first_run ro-first 70 "Permission denied"
outputs_fail ro-outputs "Read-only file system" "" trace.csv
outputs_fail ro-outputs "Read-only file system" "frame limit" shot.png screen.txt

echo "full disk: $passed passed, $failures failed"
exit $((failures > 0))
