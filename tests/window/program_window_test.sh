#!/usr/bin/env bash
# The program itself in a window under Xvfb: a first run in an empty folder taken through the
# adapter dialog and the calibration with keys sent by xdotool, the main screen shown, "E"
# ending with status 0 and video.dat written; then a second run that reads the file; then the
# EGA and CGA screens and the text screen of a video.dat the adapter cannot show. The window's
# pixels are compared with the picture the headless program makes at the same point at --scale 2,
# the window's size: on the main screen the rows that stand still, on the help page all of it.
#   program_window_test.sh ONDREVI2 ONDREVI2_HEADLESS
# Exits 77 (skip) only when xvfb-run, xdotool or ImageMagick is missing.
set -uo pipefail
# shellcheck source=common.sh
. "$(dirname "$0")/common.sh"

if [ "${1:-}" != --inside ]; then
  require_tools xvfb-run xdotool /usr/bin/import /usr/bin/compare /usr/bin/identify
  make_work_folder
  # 1600 x 1200 without a window manager takes a window of twice 640 x 480.
  run_inside_xvfb 1600x1200 "$(realpath "$1")" "$(realpath "$2")" "$work"
  finish_runs
fi

program=$2
headless=$3
work=$4
pid=
wid=

# The headless program's picture after keys $2 in a copy of folder $1, as expected.png; the
# adapter is $adapter (the window's offers every mode).
adapter=vga
expected_screen() {
  local folder=$work/headless
  rm -rf "$folder" && mkdir -p "$folder" && cp -r "$1/." "$folder/"
  "$headless" --adapter "$adapter" --workdir "$folder" ${2:+--keys "$2"} ${3:+--frames "$3"} \
    --scale 2 \
    --screenshot "$work/expected.png" 2>/dev/null
}

# The rows of the 1280 x 960 picture that show screen rows $1 up to $2 of a screen $3 high, as a
# region for check_region: picture row i shows screen row floor(i * $3 / 960).
picture_rows() {
  local top=$((($1 * 960 + $3 - 1) / $3)) bottom=$((($2 * 960 + $3 - 1) / $3))
  echo "1280x$((bottom - top))+0+$top"
}

# Compares region $1 (WxH+X+Y of the 1280 x 960 picture) of the window with expected.png; a few
# tries, since the window may still be drawing.
check_region() {
  local differing
  for _ in 1 2 3 4 5 6 7 8; do
    sleep 0.4
    /usr/bin/import -window "$wid" -depth 8 "png:$work/shot.png" 2>/dev/null || continue
    /usr/bin/convert "$work/shot.png" -crop "$1" +repage "$work/shot-region.png"
    /usr/bin/convert "$work/expected.png" -crop "$1" +repage "$work/expected-region.png"
    differing=$(/usr/bin/compare -metric AE "$work/shot-region.png" "$work/expected-region.png" \
      null: 2>&1)
    [ "$differing" = 0 ] && { echo "$2: the window shows it"; return 0; }
  done
  fail "$2: $differing pixels differ in $1"
}

send() { xdotool key --window "$wid" --delay 60 "$@"; }

# Waits up to 10 s for the program to end; its status must be 0.
expect_end() {
  await_end "$pid" || fail "$1: the program did not end"
  [ $end_status -eq 0 ] || fail "$1: status $end_status: $(cat "$work/err")"
}

first=$work/first
mkdir -p "$first"
if start_program "$first"; then
  expected_screen "$first" ""
  check_region 1280x960+0+0 "the VGA dialog"
  send Return
  expected_screen "$first" "{enter}"
  check_region 1280x960+0+0 "the calibration ring"
  send Return
  # The text rows 1 to 3 and the bottom row stand still while the pendulums move.
  expected_screen "$first" "{enter}{enter}" 5
  check_region "$(picture_rows 0 48 480)" "the main screen's top rows"
  check_region "$(picture_rows 464 480 480)" "the main screen's help prompt"
  xdotool type --window "$wid" --delay 60 E
  expect_end "E on the main screen"
  holds_vga_dat "$first/video.dat" ||
    fail "video.dat holds '$(od -An -c "$first/video.dat" | tr -s ' ')'"
fi

# The window after many frames drawn in parts against the same screen drawn whole: paused, the
# window is unmapped and mapped again, which redraws all of it.
same_after_redraw() {
  sleep 1.5
  xdotool type --window "$wid" P
  sleep 0.5
  /usr/bin/import -window "$wid" -depth 8 "png:$work/parts.png" 2>/dev/null
  xdotool windowunmap --sync "$wid"
  xdotool windowmap --sync "$wid"
  sleep 0.5
  /usr/bin/import -window "$wid" -depth 8 "png:$work/whole.png" 2>/dev/null
  local differing colours
  differing=$(/usr/bin/compare -metric AE "$work/parts.png" "$work/whole.png" null: 2>&1)
  colours=$(/usr/bin/identify -format '%k' "$work/whole.png")
  if [ "$differing" = 0 ] && [ "$colours" -gt 2 ]; then
    echo "after the animation, paused: the window drawn in parts equals it drawn whole"
  else
    fail "the window drawn in parts differs from it drawn whole in $differing pixels ($colours colours)"
  fi
  xdotool type --window "$wid" x
}

if [ -f "$first/video.dat" ] && start_program "$first"; then
  before=$(stat -c %Y.%s "$first/video.dat")
  expected_screen "$first" "" 5
  check_region "$(picture_rows 0 48 480)" "a run that read video.dat"
  same_after_redraw
  xdotool type --window "$wid" --delay 60 e
  expect_end "e on the main screen"
  [ "$(stat -c %Y.%s "$first/video.dat")" = "$before" ] || fail "the second run rewrote video.dat"
fi

# The main screen and the help page of mode $1 (video.dat $2, text rows $3 pixels high, the
# screen $4 high; the headless program's adapter $5), then "E".
mode_screens() {
  local folder=$work/mode-$1
  mkdir -p "$folder"
  printf '%s' "$2" >"$folder/video.dat"
  start_program "$folder" || return
  adapter=$5
  expected_screen "$folder" "" 5
  check_region "$(picture_rows 0 $((3 * $3)) "$4")" "mode $1: the main screen's top rows"
  check_region "$(picture_rows $(($4 - $3)) "$4" "$4")" "mode $1: the main screen's help prompt"
  xdotool type --window "$wid" h
  expected_screen "$folder" "{idle 5}H"
  check_region 1280x960+0+0 "mode $1: the help page"
  xdotool type --window "$wid" x
  sleep 0.5
  xdotool type --window "$wid" E
  expect_end "mode $1: E on the main screen"
}
mode_screens 12 $' 3             2.7 \r\n' 16 480 vga
mode_screens 9 $' 2             1.9 \r\n' 14 350 vga
mode_screens 2 $' 1             2.3 \r\n' 8 200 vga
mode_screens 3 $' 4             3.1 \r\n' 14 348 hercules
adapter=vga

# A video.dat of no adapter: the program stops with its message on the text screen, and a key
# ends it.
stopped=$work/stopped
mkdir -p "$stopped"
printf ' 5             2.7 ' >"$stopped/video.dat"
if start_program "$stopped"; then
  expected_screen "$stopped" ""
  check_region 1280x960+0+0 "the text screen of a stop"
  send space
  expect_end "a key after the stop"
fi

exit $((failures > 0))
