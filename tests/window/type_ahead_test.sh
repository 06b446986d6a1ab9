#!/usr/bin/env bash
# The window's type-ahead buffer under Xvfb: of a burst of keys typed while the program is busy
# it holds the first 15 and refuses the rest, so the program never lags far behind the
# keyboard and "E" typed after a burst acts within a frame or two.
#   type_ahead_test.sh PROBE ONDREVI2
# Exits 77 (skip) only when xvfb-run or xdotool is missing.
set -uo pipefail
# shellcheck source=common.sh
. "$(dirname "$0")/common.sh"

if [ "${1:-}" != --inside ]; then
  require_tools xvfb-run xdotool
  make_work_folder
  run_inside_xvfb 1600x1200 "$(realpath "$1")" "$(realpath "$2")" "$work"
  finish_runs
fi

probe=$2
program=$3
work=$4

# The probe idles 1.5 s while 30 keys are typed, then shows what the buffer held.
out=$work/probe.out
"$probe" typeahead 12 >"$out" 2>"$work/probe.err" &
pid=$!
if await_line "$out" ready; then
  wid=$(timeout 10 xdotool search --sync --name '^Ondrevi2$' | head -n 1)
  xdotool type --window "$wid" --delay 10 'abcdefghijklmnopqrstuvwxyz0123'
  await_line "$out" idled || fail "probe: never idled"
  xdotool type --window "$wid" 'Z'
  await_line "$out" 5A || fail "probe: the key typed after the burst never arrived"
  expected="ready|idled|$(printf '%X|' $(seq 97 111))5A|"
  got=$(tr '\n' '|' <"$out")
  [ "$got" = "$expected" ] && echo "probe: $got" || fail "probe: got $got, expected $expected"
else
  fail "probe: not ready: $(cat "$work/probe.err")"
fi
kill -TERM $pid 2>/dev/null
wait $pid

# The program slowed to some 0.3 s a frame (it takes one key a frame), then a burst of 60 "C":
# 15 of them are worked off in under 5 s, so an "E" typed 6 s after the burst ends the program
# at once. With every key queued it would act only after the other 45, some 14 s later.
folder=$work/program
mkdir -p "$folder"
printf '%s' "$vga_dat" >"$folder/video.dat"
(cd "$folder" && exec env --default-signal=INT,TERM "$program") >"$work/out" 2>"$work/err" &
pid=$!
wid=$(timeout 15 xdotool search --sync --name '^Ondrevi2$' | head -n 1)
if [ -n "$wid" ]; then
  sleep 0.5
  minus_keys=()
  for _ in $(seq 18); do minus_keys+=(minus); done
  xdotool key --window "$wid" --delay 60 "${minus_keys[@]}"
  sleep 3
  xdotool type --window "$wid" --delay 5 "$(printf 'c%.0s' $(seq 60))"
  sleep 6
  xdotool type --window "$wid" 'e'
  if await_end $pid 30; then
    [ $end_status -eq 0 ] && echo "program: E ended it at once after the burst" ||
      fail "program: status $end_status: $(cat "$work/err")"
  else
    fail "program: E typed 6 s after a burst of 60 keys did not end it within 3 s"
  fi
else
  fail "program: no window: $(cat "$work/err")"
  kill -KILL $pid 2>/dev/null
  wait $pid
fi

exit $((failures > 0))
