#!/usr/bin/env bash
# scripts/web serving at an address other machines reach over plain http says what the page
# cannot do there (no copy for offline use, no app install, no MP4, no clipboard) and where the
# edition for offline use is, on every interface as at one of this machine's network addresses;
# at 127.0.0.1 and localhost, which browsers count as secure, it says nothing of it. Each run takes a free port (--port 0) and is stopped as Ctrl+C stops it,
# leaving no copy of the site behind. cmake and dpkg-query are stand-ins: the build makes a
# site of two small files, and every package counts as installed.
#   web_host_test.sh
set -uo pipefail
# shellcheck source=../window/common.sh
. "$(dirname "$0")/../window/common.sh"
require_tools python3 flock
web=$(cd "$(dirname "$0")/../../scripts" && pwd)/web
make_work_folder
mkdir -p "$work/bin" "$work/tmp"
cat >"$work/bin/dpkg-query" <<'STANDIN'
#!/bin/sh
echo 'install ok installed'
STANDIN
cat >"$work/bin/cmake" <<'STANDIN'
#!/bin/sh
if [ "$1" = --build ]; then
  mkdir -p "$2/site" && echo page >"$2/site/index.html" && echo edition >"$2/site/ondrevi2.html"
fi
STANDIN
chmod +x "$work/bin/dpkg-query" "$work/bin/cmake"
site=$work/web/site

note="At a network address over plain http, browsers give the page no copy for offline use, no
install as an app, no MP4 recording and no copy to the clipboard: they allow these only
over https, or at 127.0.0.1 or localhost on this machine (docs/web.md says how to serve
the site over https). For tablets, the edition for offline use is one file that needs no
server; copy it to them, or tap \"Download for offline use\" on the page:
  $site/ondrevi2.html"

# serve_case HOST SERVING NOTE: runs scripts/web --host HOST --port 0 until it has printed its
# serving line (a line starting SERVING), then NOTE when not empty, and then nothing more;
# checks that it serves the site at the port it names and that Ctrl+C ends it with status 0.
serve_case() {
  local host=$1 serving=$2 expected=$3 out=$work/out at=$1 i pid port status after
  [ "$host" = 0.0.0.0 ] && at=127.0.0.1
  rm -rf "$work/tmp"/* "$out"
  # A job of its own (set -m), as a terminal's, so that Ctrl+C's SIGINT reaches it.
  set -m
  PATH="$work/bin:$PATH" TMPDIR=$work/tmp ONDREVI2_WEB_BUILD_DIR=$work/web \
    "$web" --host "$host" --port 0 >"$out" 2>&1 &
  pid=$!
  set +m
  for ((i = 0; i < 100; i++)); do
    grep -q "Ctrl+C stops" "$out" && break
    sleep 0.1
  done
  # The note follows the serving lines at once; without one, a moment shows that none comes.
  if [ -n "$expected" ]; then
    await_line "$out" "  $site/ondrevi2.html"
  else
    sleep 0.5
  fi
  port=$(sed -nE 's/^Serving it (on port |at http:\/\/[^ ]*:)([0-9]+).*/\2/p' "$out")
  if [ -z "$port" ] || [ "$port" = 0 ]; then
    fail "$host: no port in: $(cat "$out")"
  elif [ "$(python3 -c 'import sys, urllib.request
sys.stdout.write(urllib.request.urlopen(sys.argv[1]).read().decode())' \
    "http://$at:$port/index.html")" != page ]; then
    fail "$host: the site is not served on port $port"
  fi
  kill -INT -- "-$pid"
  wait "$pid"
  status=$?
  [ "$status" -eq 0 ] || fail "$host: Ctrl+C ended it with status $status"
  [ -z "$(ls -A "$work/tmp")" ] || fail "$host: left $(ls -A "$work/tmp") behind"
  # What follows the build's line and the serving lines: the note, or nothing.
  after=$(sed '1,/^Serving it/d; /^  open http/d; /^  and http/d; /^  (this machine/d;
    /^Anyone on that network/d' "$out")
  grep -q "^$serving" "$out" || fail "$host: printed $(cat "$out")"
  [ "$after" = "$expected" ] || fail "$host: after the serving lines printed '$after'"
  echo "$host: $(head -n 2 "$out" | tail -n 1)"
}

serve_case 0.0.0.0 "Serving it on port" "$note"
# One of this machine's own network addresses, where it has one.
address=$(hostname -I 2>/dev/null | tr ' ' '\n' | grep -v '^127\.' | grep -m 1 -E '^[0-9.]+$')
[ -n "$address" ] && serve_case "$address" "Serving it at http://$address:" "$note"
serve_case 127.0.0.1 "Serving it at http://127.0.0.1:" ""
serve_case localhost "Serving it at http://localhost:" ""
exit $((failures > 0))
