#!/usr/bin/env bash
# The window's type-ahead buffer under Xvfb: of a burst of keys typed while the program is busy
# it holds the first 15 and refuses the rest, so the program never lags far behind the
# keyboard and "E" typed after a burst acts within a frame or two.
#   type_ahead_test.sh PROBE ONDREVI2
# Exits 77 (skip) only when xvfb-run or xdotool is missing.
set -uo pipefail
. "$(dirname "$0")/common.sh"

[ "${1:-}" = --inside ] || rerun_under_xvfb "$0" "$1" "$2"

probe=$2
program=$3
work=$4

# Waits up to $3 tenths of a second (default 100) for line $2 in file $1.
wait_for_line() {
  local i
  for ((i = 0; i < ${3:-100}; i++)); do
    grep -qx -- "$2" "$1" && return 0
    sleep 0.1
  done
  return 1
}

# Waits up to $2 tenths of a second for process $1 to end; returns 1 if it is still there.
wait_for_end() {
  local i
  for ((i = 0; i < $2; i++)); do
    kill -0 "$1" 2>/dev/null || return 0
    sleep 0.1
  done
  return 1
}

# The probe idles 1.5 s while 30 keys are typed, then shows what the buffer held.
out=$work/probe.out
"$probe" typeahead 12 >"$out" 2>"$work/probe.err" &
pid=$!
if wait_for_line "$out" ready; then
  wid=$(timeout 10 xdotool search --sync --name '^Ondrevi2$' | head -n 1)
  xdotool type --window "$wid" --delay 10 'abcdefghijklmnopqrstuvwxyz0123'
  wait_for_line "$out" idled || fail "probe: never idled"
  xdotool type --window "$wid" 'Z'
  wait_for_line "$out" 5A || fail "probe: the key typed after the burst never arrived"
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
printf ' 3             2.7 \r\n' >"$folder/video.dat"
(cd "$folder" && exec env --default-signal=INT,TERM "$program") >"$work/out" 2>"$work/err" &
pid=$!
wid=$(timeout 15 xdotool search --sync --name '^Ondrevi2$' | head -n 1)
if [ -n "$wid" ]; then
  sleep 0.5
  xdotool key --window "$wid" --delay 60 $(printf 'minus %.0s' $(seq 18))
  sleep 3
  xdotool type --window "$wid" --delay 5 "$(printf 'c%.0s' $(seq 60))"
  sleep 6
  xdotool type --window "$wid" 'e'
  if wait_for_end $pid 30; then
    wait $pid
    code=$?
    [ $code -eq 0 ] && echo "program: E ended it at once after the burst" ||
      fail "program: status $code: $(cat "$work/err")"
  else
    fail "program: E typed 6 s after a burst of 60 keys did not end it within 3 s"
    kill -KILL $pid
    wait $pid
  fi
else
  fail "program: no window: $(cat "$work/err")"
  kill -KILL $pid 2>/dev/null
  wait $pid
fi

exit $((failures > 0))
