#!/usr/bin/env bash
# Shared runs in the window under Xvfb: Ctrl+F7 writes the run so far beside the captures, and
# the headless program's --run of that file shows the window's screen at that moment (its
# Ctrl+F5 picture, pixel for pixel); `ondrevi2 --run FILE` plays it to the same screen from a
# video.dat of its own (none is left in its folder), saying so in the title, then goes on live,
# and its Ctrl+F7 holds the run it played and what came after; a key during a replay offers to
# leave it, Enter then leaves it; a damaged link is refused with status 2, one too long to
# replay too.
#   run_link_test.sh ONDREVI2 ONDREVI2_HEADLESS
# Exits 77 (skip) only when xvfb-run, xdotool or ImageMagick is missing.
set -uo pipefail
# shellcheck source=common.sh
. "$(dirname "$0")/common.sh"

if [ "${1:-}" != --inside ]; then
  require_tools xvfb-run xdotool /usr/bin/compare
  make_work_folder
  run_inside_xvfb 1600x1200 "$(realpath "$1")" "$(realpath "$2")" "$work"
  finish_runs
fi

program=$2
headless=$3
work=$4
run=$work/run
captures=$run/captures
mkdir -p "$captures"
printf '%s' "$vga_dat" >"$run/video.dat"

# Waits up to 10 s for file $1, a fault when it does not come.
await_written() {
  await_file "$1" || fail "$1 was not written: $(cat "$work/err")"
}

# The number of pixels in which pictures $1 and $2 differ.
differing() {
  /usr/bin/compare -metric AE "$1" "$2" null: 2>&1
}

# Ends the program with E and checks it ended with status 0.
finish() {
  xdotool type --window "$wid" E
  await_end "$pid" || fail "the program did not end"
  [ "$end_status" -eq 0 ] || fail "status $end_status: $(cat "$work/err")"
}

# A run in the window: some frames, the step halved, some frames, the pause; then its picture
# and its run, and a run of the running animation.
start_program "$run" || exit 1
sleep 0.8
xdotool type --window "$wid" 5
sleep 0.5
xdotool type --window "$wid" p
sleep 0.5
xdotool key --window "$wid" ctrl+F5
xdotool key --window "$wid" ctrl+F7
await_written "$captures/run-0001.txt"
await_written "$captures/screenshot-0001.png"
xdotool type --window "$wid" x
sleep 0.5
xdotool key --window "$wid" ctrl+F7
await_written "$captures/run-0002.txt"
finish
grep -q "wrote $captures/run-0001.txt" "$work/err" || fail "no report of the run file"
echo "the run: $(cat "$captures/run-0001.txt")"
grep -q '^#run=vga,2.7,%7Bidle%20[0-9]*%7D5%7Bidle%20[0-9]*%7Dp%7Bidle%20[0-9]*%7D,[0-9a-f]\{8\}$' "$captures/run-0001.txt" ||
  fail "not the run typed: $(cat "$captures/run-0001.txt")"

# The headless program replays it to the window's picture.
(cd "$work" && "$headless" --run "$captures/run-0001.txt" --scale 2 --screenshot replay.png \
  --text replay.txt) 2>"$work/replay-err" || fail "--run failed: $(cat "$work/replay-err")"
[ "$(cat "$work/replay-err")" = "keys used up" ] || fail "the replay: $(cat "$work/replay-err")"
grep -q 'integrations' "$work/replay.txt" || fail "the replay is not paused:
$(cat "$work/replay.txt")"
[ "$(differing "$work/replay.png" "$captures/screenshot-0001.png")" = 0 ] ||
  fail "the replay's picture differs from the window's"
# The run of the running animation replays too, to a screen the pause has left.
"$headless" --run "$captures/run-0002.txt" --text "$work/running.txt" 2>/dev/null ||
  fail "--run of the second run failed"
grep -q 'integrations' "$work/running.txt" && fail "the second run is still paused"

# The window replays the run to the same screen, from a video.dat of its own, then goes live.
mkdir -p "$work/visitor"
start_program "$work/visitor" --run "$captures/run-0001.txt" || exit 1
# The title says it replays, then that the keys are the user's.
await_title "Ondrevi2 - replaying a shared run"
await_title "Ondrevi2 - live: the keys are yours"
await_title "Ondrevi2"
xdotool key --window "$wid" ctrl+F5
await_written "$work/visitor/captures/screenshot-0001.png"
[ "$(differing "$work/visitor/captures/screenshot-0001.png" "$captures/screenshot-0001.png")" = 0 ] ||
  fail "the window's replay does not pause at the run's picture"
xdotool type --window "$wid" x
sleep 0.5
xdotool key --window "$wid" ctrl+F5 ctrl+F7
await_written "$work/visitor/captures/run-0001.txt"
await_written "$work/visitor/captures/screenshot-0002.png"
[ "$(differing "$work/visitor/captures/screenshot-0002.png" "$captures/screenshot-0001.png")" != 0 ] ||
  fail "the keys after the replay did not reach the program"
finish
[ -e "$work/visitor/video.dat" ] && fail "the replay left a video.dat in the folder"
# The pause's idle polls and the visitor's join into one count.
played=$(sed 's/%7Bidle%20[0-9]*%7D,[0-9a-f]*$//' "$captures/run-0001.txt")
replayed=$(cat "$work/visitor/captures/run-0001.txt")
[ "${replayed#"$played"}" != "$replayed" ] ||
  fail "the run after the replay does not begin with the run played: $replayed"

# A key during a replay offers to leave it, and Enter then goes live at once: the run so far
# holds the replay's first polls, none of its keys.
mkdir -p "$work/leaving"
start_program "$work/leaving" --run '#run=vga,2.7,%7Bidle%20900%7DP,59ddbd3c' || exit 1
await_title "Ondrevi2 - replaying a shared run"
sleep 0.5
xdotool type --window "$wid" x
await_title "Ondrevi2 - replaying a shared run: press Enter to leave it and go live"
xdotool key --window "$wid" Return
await_title "Ondrevi2 - live: the keys are yours"
xdotool key --window "$wid" ctrl+F7
await_written "$work/leaving/captures/run-0001.txt"
left=$(cat "$work/leaving/captures/run-0001.txt")
echo "left the replay: $left"
idles=$(sed -n 's/^#run=vga,2.7,%7Bidle%20\([0-9]*\)%7D,[0-9a-f]\{8\}$/\1/p' <<<"$left")
[ -n "$idles" ] && [ "$idles" -lt 900 ] || fail "the run after leaving the replay: $left"
finish

# The window closed during a replay (here by SIGTERM, as a closing window ends it) ends the
# program with status 0 and leaves no folder of the replay behind.
mkdir -p "$work/closing" "$work/tmp"
export TMPDIR=$work/tmp
start_program "$work/closing" --run '#run=vga,2.7,%7Bidle%20900%7DP,59ddbd3c' || exit 1
unset TMPDIR
await_title "Ondrevi2 - replaying a shared run"
[ -n "$(ls "$work/tmp")" ] || fail "the replay keeps its video.dat nowhere in TMPDIR"
kill -TERM "$pid"
await_end "$pid" || fail "SIGTERM did not end the replay"
[ "$end_status" -eq 0 ] || fail "the replay ended with status $end_status"
[ -z "$(ls "$work/tmp")" ] || fail "the replay left $(ls "$work/tmp") in TMPDIR"

# A damaged link is refused before any window opens.
"$program" --run '#run=vga,2.7,P,00000000' 2>"$work/damaged-err"
code=$?
[ $code -eq 2 ] || fail "a damaged link: status $code"
grep -q 'ondrevi2: --run: the link is cut short or altered: its check does not match' \
  "$work/damaged-err" || fail "a damaged link: $(cat "$work/damaged-err")"
"$program" --run '#run=vga,2.7,%7Bidle%201000000000000000%7DP,84f2ba91' 2>"$work/long-err"
code=$?
[ $code -eq 2 ] || fail "a link too long to replay: status $code"
grep -q 'ondrevi2: --run: the run is too long to replay: more than 5184000 polls' \
  "$work/long-err" || fail "a link too long to replay: $(cat "$work/long-err")"

exit $((failures > 0))
