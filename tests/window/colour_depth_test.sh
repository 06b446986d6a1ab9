#!/usr/bin/env bash
# The window program on displays of few colours: on an 8-bit display (256 colours from a
# palette, which SDL's renderers cannot draw in) it says what is missing and exits with status
# 1, writing nothing and leaving no window; on a 15-bit display, the least it draws on, the
# window opens and E ends the program as usual.
#   colour_depth_test.sh ONDREVI2
# Exits 77 (skip) only when xvfb-run or xdotool is missing.
set -uo pipefail
# shellcheck source=common.sh
. "$(dirname "$0")/common.sh"

case ${1:-} in
  --inside) ;;
  *)
  require_tools xvfb-run xdotool
  make_work_folder
  status=0
  for depth in 8 15; do
    xvfb-run -a -s "-screen 0 1280x1024x$depth" bash "$0" --inside "$(realpath "$1")" "$work" \
      "$depth" || status=1
  done
  [ $status -eq 0 ] && echo "PASS" || echo "FAIL"
  exit $status
  ;;
esac

program=$2
work=$3
depth=$4
folder=$work/depth-$depth
mkdir -p "$folder"

if [ "$depth" = 8 ]; then
  (cd "$folder" && exec timeout 20 "$program") >"$work/out" 2>"$work/err"
  code=$?
  expected='ondrevi2: cannot open the window: the display has 8-bit colour; the window needs a display of at least 16-bit colour'
  [ $code -eq 1 ] || fail "8-bit: status $code, expected 1"
  [ "$(cat "$work/err")" = "$expected" ] || fail "8-bit: said '$(cat "$work/err")'"
  [ -z "$(ls -A "$folder")" ] || fail "8-bit: wrote $(ls -A "$folder")"
  [ -z "$(xdotool search --name '^Ondrevi2$' 2>/dev/null)" ] || fail "8-bit: a window was left open"
  echo "8-bit display: status $code: $(cat "$work/err")"
else
  printf ' 3             2.7 \r\n' >"$folder/video.dat"
  (cd "$folder" && exec "$program") >"$work/out" 2>"$work/err" &
  pid=$!
  wid=$(timeout 15 xdotool search --sync --name '^Ondrevi2$' | head -n 1)
  if [ -z "$wid" ]; then
    fail "$depth-bit: no window: $(cat "$work/err")"
    kill -KILL $pid 2>/dev/null
  else
    sleep 0.5
    xdotool type --window "$wid" E
  fi
  for ((i = 0; i < 100; i++)); do kill -0 $pid 2>/dev/null || break; sleep 0.1; done
  kill -0 $pid 2>/dev/null && { kill -KILL $pid; fail "$depth-bit: E did not end the program"; }
  wait $pid
  code=$?
  [ $code -eq 0 ] || fail "$depth-bit: status $code: $(cat "$work/err")"
  echo "$depth-bit display: the window opened, E ended the program with status $code"
fi
exit $((failures > 0))
