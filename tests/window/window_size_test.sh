#!/usr/bin/env bash
# The window's first size under Xvfb, with no window manager and with one (openbox) that keeps
# a margin free for a panel and draws a frame: the window must be the largest whole multiple of
# 640 x 480 that fits the work area with its frame, or where only one fits, the largest 4:3
# size; frame and all inside the work area. Then Alt+Enter to full screen and back, with and
# without a window manager: the picture must fill the window as it then is.
#   window_size_test.sh PROBE
# Exits 77 (skip) only when a tool is missing.
set -uo pipefail
# shellcheck source=common.sh
. "$(dirname "$0")/common.sh"

if [ "${1:-}" != --inside ]; then
  probe=$(realpath "$1")
  require_tools xvfb-run xdotool xprop xwininfo openbox /usr/bin/import
  make_work_folder
  # SCREEN PANEL (none, or top/bottom and its height)
  for setting in "1600x1200 none" "1366x768 none" "1920x1080 top 32" "1366x768 bottom 40" \
    "1280x1024 top 24"; do
    read -r screen panel margin <<<"$setting"
    run_inside_xvfb "$screen" "$probe" "$work" "$screen" "$panel" "${margin:-0}"
  done
  finish_runs
fi

probe=$2
work=$3
screen=$4
panel=$5
margin=$6
name="$screen, panel $panel${margin/#0/}"
wm_pid=

# Waits up to 30 s for command "$@" to succeed: a window manager starting on a loaded machine
# can take several seconds.
await() {
  local i
  for ((i = 0; i < 300; i++)); do
    "$@" >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  return 1
}

if [ "$panel" != none ]; then
  # openbox's margins are kept free of windows and left out of the work area, as a panel is.
  sed "/<margins>/,/<\/margins>/ s|<$panel>0</$panel>|<$panel>$margin</$panel>|" \
    /etc/xdg/openbox/rc.xml >"$work/rc.xml"
  openbox --config-file "$work/rc.xml" >/dev/null 2>&1 &
  wm_pid=$!
  await sh -c 'xprop -root _NET_WORKAREA | grep -q " = "' ||
    { fail "$name: openbox did not start"; exit 1; }
fi

"$probe" keys 12 >"$work/out" 2>"$work/err" &
pid=$!
await grep -qx ready "$work/out" || { fail "$name: the probe did not start: $(cat "$work/err")"; exit 1; }
wid=$(timeout 10 xdotool search --sync --name '^Ondrevi2$' | head -n 1)

# The work area (x y width height): the screen without the window manager's margins.
read -r area_x area_y area_w area_h < <(
  xprop -root _NET_WORKAREA 2>/dev/null | sed -n 's/.* = \([0-9]*\), \([0-9]*\), \([0-9]*\), \([0-9]*\).*/\1 \2 \3 \4/p')
if [ -z "${area_w:-}" ]; then
  area_x=0 area_y=0 area_w=${screen%x*} area_h=${screen#*x}
fi
# The frame (left right top bottom), none without a window manager.
read -r left right top bottom < <(
  xprop -id "$wid" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.* = \([0-9]*\), \([0-9]*\), \([0-9]*\), \([0-9]*\).*/\1 \2 \3 \4/p')
: "${left:=0}" "${right:=0}" "${top:=0}" "${bottom:=0}"
[ "$panel" = none ] || [ $((left + right + top + bottom)) -gt 0 ] ||
  fail "$name: openbox drew no frame round the window"

available_w=$((area_w - left - right))
available_h=$((area_h - top - bottom))
scale=$((available_w / 640 < available_h / 480 ? available_w / 640 : available_h / 480))
if [ $scale -ge 2 ]; then
  expected="$((640 * scale))x$((480 * scale))"
else
  unit=$((available_w / 4 < available_h / 3 ? available_w / 4 : available_h / 3))
  expected="$((4 * unit))x$((3 * unit))"
fi

geometry() { xwininfo -id "$wid" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF} /Width:/ {w=$NF} /Height:/ {h=$NF} END {print x, y, w, h}'; }
read -r x y w h < <(geometry)
if [ "${w}x${h}" != "$expected" ]; then
  fail "$name: window ${w}x${h}, expected $expected (work area ${area_w}x${area_h}+$area_x+$area_y, frame $left $right $top $bottom)"
fi
if [ $((x - left)) -lt "$area_x" ] || [ $((y - top)) -lt "$area_y" ] ||
  [ $((x + w + right)) -gt $((area_x + area_w)) ] || [ $((y + h + bottom)) -gt $((area_y + area_h)) ]; then
  fail "$name: the framed window at $((x - left)),$((y - top)) $((w + left + right))x$((h + top + bottom)) leaves the work area ${area_w}x${area_h}+$area_x+$area_y"
fi
echo "$name: window ${w}x${h} at $x,$y, frame $left $right $top $bottom, work area ${area_w}x${area_h}+$area_x+$area_y"

# The window's pixels against the pattern; a few tries while it settles.
check_pixels() {
  local report
  for _ in 1 2 3 4 5 6; do
    sleep 0.3
    /usr/bin/import -window "$wid" -depth 8 "ppm:$work/shot.ppm" 2>/dev/null || continue
    report=$("$probe" check 12 "$work/shot.ppm") && { echo "$name, $1: $report"; return 0; }
  done
  fail "$name, $1: $report"
}
check_pixels "first size"

# Alt+Enter: the window covers the screen, and the picture fills it; again: back as it was.
xdotool key --window "$wid" alt+Return
await sh -c "xwininfo -id $wid | grep -q 'Width: ${screen%x*}\$'" ||
  fail "$name: Alt+Enter left the window $(geometry | cut -d' ' -f3,4 | tr ' ' x), not $screen"
check_pixels "full screen"
xdotool key --window "$wid" alt+Return
await sh -c "xwininfo -id $wid | grep -q 'Width: $w\$'" ||
  fail "$name: the second Alt+Enter left the window $(geometry | cut -d' ' -f3,4 | tr ' ' x), not ${w}x${h}"
read -r _ _ w2 h2 < <(geometry)
[ "${w2}x${h2}" = "${w}x${h}" ] || fail "$name: back from full screen at ${w2}x${h2}, not ${w}x${h}"
check_pixels "back from full screen"

kill -TERM $pid
wait $pid
[ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null
exit $((failures > 0))
