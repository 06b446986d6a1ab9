#!/usr/bin/env bash
# The window's capture keys under Xvfb: in the paused program Ctrl+F5 writes the picture the
# headless program shows at that frame (--scale 2), Ctrl+F6 twice writes a GIF of it, neither
# ends the pause; the title says while a recording runs, and for about two seconds which file was
# saved or why a capture could not be; files are numbered after the highest there and never
# overwrite one; a recording of the running animation plays at its speed; each file written and
# each failure is told on standard error, a run that cannot be shared too.
#   capture_keys_test.sh ONDREVI2 ONDREVI2_HEADLESS
# Exits 77 (skip) only when xvfb-run, xdotool or ImageMagick is missing.
set -uo pipefail
# shellcheck source=common.sh
. "$(dirname "$0")/common.sh"

if [ "${1:-}" != --inside ]; then
  require_tools xvfb-run xdotool /usr/bin/convert /usr/bin/compare /usr/bin/identify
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
echo older >"$captures/screenshot-0007.png"

send() { xdotool key --window "$wid" "$@"; }

# Waits up to 10 s for file $1.
expect_written() {
  await_file "$1" || fail "$1 was not written: $(cat "$work/err")"
}

# Waits for the title $1, then for the plain title; $1 must stand for about two seconds.
notice_stands() {
  await_title "$1" || return
  local start
  start=$(date +%s%N)
  await_title "Ondrevi2" || return
  local tenths=$((($(date +%s%N) - start) / 100000000))
  echo "\"$1\" stood for $tenths tenths of a second"
  [ "$tenths" -ge 10 ] && [ "$tenths" -le 40 ] || fail "\"$1\" stood for $tenths tenths of a second"
}

# The sum of a GIF's delays in hundredths, its frame count and its shortest delay.
delays() {
  /usr/bin/identify -format '%T\n' "$1" |
    awk '{ total += $1; n++; if (n == 1 || $1 < low) low = $1 } END { print total, n, low }'
}

# Types E, which must end the program with status 0 (with $1 said of it).
end_program() {
  xdotool type --window "$wid" E
  await_end "$pid" || fail "the program did not end"
  [ $end_status -eq 0 ] || fail "status $end_status$1: $(cat "$work/err")"
}

start_program "$run" || exit 1

sleep 1
xdotool type --window "$wid" p
sleep 0.5
send ctrl+F5
expect_written "$captures/screenshot-0008.png"
notice_stands "Ondrevi2 - saved screenshot-0008.png"
send ctrl+F6
await_title "Ondrevi2 - recording"
sleep 1
send ctrl+F6
expect_written "$captures/recording-0001.gif"
notice_stands "Ondrevi2 - saved recording-0001.gif"
send ctrl+F5
expect_written "$captures/screenshot-0009.png"

[ "$(cat "$captures/screenshot-0007.png")" = older ] || fail "screenshot-0007.png was overwritten"
/usr/bin/identify -format '%w x %h\n' "$captures/screenshot-0008.png" | grep -qx '1280 x 960' ||
  fail "the screenshot is not 1280 x 960"
# Still paused: the keys never reached the program.
cmp -s "$captures/screenshot-0008.png" "$captures/screenshot-0009.png" ||
  fail "the picture changed after Ctrl+F6: the pause ended"
read -r total frames shortest < <(delays "$captures/recording-0001.gif")
[ "$frames" = 1 ] || fail "the recording of the pause has $frames frames"
# Stopped in the pause, the picture is held for two seconds before the loop starts again.
[ "$total" -ge 200 ] || fail "the recording stopped in a second's pause lasts $total hundredths"
/usr/bin/convert "$captures/recording-0001.gif[0]" "$work/gif-frame.png"
differing=$(/usr/bin/compare -metric AE "$work/gif-frame.png" "$captures/screenshot-0008.png" \
  null: 2>&1)
[ "$differing" = 0 ] || fail "the recording's picture differs from the screenshot in $differing pixels"

# The headless program paused at the same frame writes the same file.
found=
for ((frame = 1; frame <= 1500 && !found; frame++)); do
  mkdir -p "$work/headless" && cp "$run/video.dat" "$work/headless/"
  "$headless" --workdir "$work/headless" --keys "{idle $((frame - 1))}P" --scale 2 \
    --screenshot "$work/headless.png" 2>/dev/null
  cmp -s "$work/headless.png" "$captures/screenshot-0008.png" && found=$frame
done
[ -n "$found" ] && echo "the screenshot is the headless picture paused at frame $found" ||
  fail "no frame of the headless program pauses with the window's screenshot"

# Recording the animation: 50 frames a second, as long as it ran.
xdotool type --window "$wid" x
sleep 0.3
send ctrl+F6
await_title "Ondrevi2 - recording"
sleep 1.5
send ctrl+F6
expect_written "$captures/recording-0002.gif"
read -r total frames shortest < <(delays "$captures/recording-0002.gif")
echo "recording of the animation: $frames frames, $total hundredths, shortest $shortest"
[ "$shortest" -ge 2 ] || fail "a frame of $shortest hundredths"
[ "$total" -ge 140 ] && [ "$total" -le 400 ] || fail "1.5 s recorded as $total hundredths"
[ "$frames" -ge $((total / 2 - 5)) ] || fail "$frames frames in $total hundredths"

end_program
for file in screenshot-0008.png recording-0001.gif screenshot-0009.png recording-0002.gif; do
  grep -qxF "ondrevi2: wrote $captures/$file" "$work/err" || fail "no report of $file"
done
leftovers=$(find "$captures" -name '.*')
[ -z "$leftovers" ] || fail "temporary files left: $leftovers"

# A captures folder that cannot be made: each capture says why, the title never stays at
# recording, and the program goes on.
blocked=$work/blocked
mkdir -p "$blocked"
cp "$run/video.dat" "$blocked/"
echo "a file, not a folder" >"$blocked/captures"
start_program "$blocked" || exit 1
sleep 1
message="ondrevi2: cannot make the folder $blocked/captures: Not a directory"
send ctrl+F6
await_line "$work/err" "$message" 50
notice_stands "Ondrevi2 - could not save the recording: Not a directory"
send ctrl+F5
notice_stands "Ondrevi2 - could not save the picture: Not a directory"
end_program " with a blocked captures folder"
# Each capture said so once, and nothing else of ours was said.
[ "$(grep -cxF "$message" "$work/err")" = 2 ] && [ "$(grep -c '^ondrevi2: ' "$work/err")" = 2 ] ||
  fail "with a blocked captures folder it said: $(cat "$work/err")"
[ "$(cat "$blocked/captures")" = "a file, not a folder" ] || fail "the file named captures changed"

# A run that cannot be shared (its video.dat names no adapter): Ctrl+F7 says why in the title.
unshared=$work/unshared
mkdir -p "$unshared"
printf ' 5             2.7 \r\n' >"$unshared/video.dat"
start_program "$unshared" || exit 1
sleep 1
send ctrl+F7
reason="this run cannot be shared: its video.dat holds no adapter code from 1 to 4 and aspect"
await_line "$work/err" "ondrevi2: $reason" 50 || fail "Ctrl+F7 said: $(cat "$work/err")"
notice_stands "Ondrevi2 - could not save the run: $reason"
[ -e "$unshared/captures" ] && fail "a run that cannot be shared left $(ls "$unshared/captures")"
kill -TERM "$pid"
await_end "$pid" || fail "SIGTERM did not end the program"

exit $((failures > 0))
