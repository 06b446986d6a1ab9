#!/usr/bin/env bash
# The window's notices in full screen, where the title bar is out of sight: on a 16:9 projector
# a saved picture's notice stands in the margin beside the picture, never over it; on a 4:3
# display, which leaves no margin, over the picture's corner for as long as the notice lasts,
# and then the picture is whole again. No capture ever holds a notice. ONDREVI2_SHOTS, when
# set, is a folder that keeps the screens seen.
#   full_screen_notice_test.sh ONDREVI2
# Exits 77 (skip) only when xvfb-run, xdotool, xwininfo or ImageMagick is missing.
set -uo pipefail
# shellcheck source=common.sh
. "$(dirname "$0")/common.sh"

if [ "${1:-}" != --inside ]; then
  require_tools xvfb-run xdotool xwininfo /usr/bin/import /usr/bin/convert /usr/bin/compare
  make_work_folder
  run_inside_xvfb 1920x1080 "$(realpath "$1")" "$work" margin
  run_inside_xvfb 1024x768 "$(realpath "$1")" "$work" corner
  finish_runs
fi

program=$2
work=$3
layout=$4
run=$work/$layout
captures=$run/captures
mkdir -p "$captures"
printf '%s' "$vga_dat" >"$run/video.dat"
read -r screen_w screen_h < <(xwininfo -root | awk '/Width:/ { w = $2 } /Height:/ { print w, $2 }')

# The window's pixels into $work/$1.png (kept in ONDREVI2_SHOTS as $layout-$1.png).
shoot() {
  /usr/bin/import -window "$wid" -depth 8 "png:$work/$1.png" 2>/dev/null ||
    fail "$layout: no picture of the window ($1)"
  if [ -n "${ONDREVI2_SHOTS:-}" ]; then cp "$work/$1.png" "${ONDREVI2_SHOTS}/$layout-$1.png"; fi
}

# The pixels of area $3 (WxH+X+Y) in which $work/$1.png and $work/$2.png differ.
differing_in() {
  /usr/bin/convert "$work/$1.png" -crop "$3" +repage "$work/a.png"
  /usr/bin/convert "$work/$2.png" -crop "$3" +repage "$work/b.png"
  /usr/bin/compare -metric AE "$work/a.png" "$work/b.png" null: 2>&1
}

start_program "$run" || exit 1
sleep 1
xdotool type --window "$wid" p
sleep 0.3
xdotool key --window "$wid" alt+Return
for ((i = 0; i < 50; i++)); do
  xwininfo -id "$wid" | grep -q "Width: $screen_w\$" && break
  sleep 0.1
done
xwininfo -id "$wid" | grep -q "Width: $screen_w\$" || fail "$layout: Alt+Enter did not fill the screen"
sleep 0.5
shoot plain

# The picture is the largest 4:3 that fits, centred: its columns from $left, $picture_w wide.
unit=$((screen_w / 4 < screen_h / 3 ? screen_w / 4 : screen_h / 3))
picture_w=$((4 * unit))
picture_h=$((3 * unit))
left=$(((screen_w - picture_w) / 2))
top=$(((screen_h - picture_h) / 2))
picture="${picture_w}x${picture_h}+$left+$top"

xdotool key --window "$wid" ctrl+F5
await_file "$captures/screenshot-0001.png" || fail "$layout: Ctrl+F5 wrote nothing"
await_title "Ondrevi2 - saved screenshot-0001.png"
sleep 0.3
shoot notice
# A capture while the notice shows: the same picture as before it.
xdotool key --window "$wid" ctrl+F5
await_file "$captures/screenshot-0002.png" || fail "$layout: the second Ctrl+F5 wrote nothing"
cmp -s "$captures/screenshot-0001.png" "$captures/screenshot-0002.png" ||
  fail "$layout: the capture made while the notice showed differs from the one before"

over=$(differing_in plain notice "$picture")
if [ "$layout" = margin ]; then
  margin="$((screen_w - left - picture_w))x${screen_h}+$((left + picture_w))+0"
  beside=$(differing_in plain notice "$margin")
  echo "margin: the notice changed $beside pixels of the margin and $over of the picture"
  [ "$over" = 0 ] || fail "margin: the notice covers $over pixels of the picture"
  [ "$beside" -gt 500 ] || fail "margin: the notice shows in $beside pixels of the margin"
else
  corner="$((picture_w / 2))x$((picture_h / 4))+$left+$top"
  in_corner=$(differing_in plain notice "$corner")
  echo "corner: the notice changed $over pixels of the picture, $in_corner of them in its corner"
  [ "$over" -gt 500 ] && [ "$over" = "$in_corner" ] ||
    fail "corner: the notice changed $over pixels of the picture, $in_corner in the corner"
fi

# When the notices are over, the window shows the picture alone again.
await_title "Ondrevi2"
sleep 0.3
shoot after
whole="${screen_w}x${screen_h}+0+0"
left_over=$(differing_in plain after "$whole")
[ "$left_over" = 0 ] || fail "$layout: $left_over pixels differ once the notice is gone"

# A key ends the pause, E the program.
xdotool type --window "$wid" x
sleep 0.3
xdotool type --window "$wid" E
await_end "$pid" || fail "$layout: the program did not end"
exit $((failures > 0))
