#!/usr/bin/env bash
# The window backend for real under Xvfb: the window's size, its pixels in every mode, a
# resize, frames that change parts of the screen, the keys as xdotool sends them, and closing
# by signal.
#   window_test.sh PROBE ICON.png
# Exits 77 (skip) only when xvfb-run, xdotool, xprop or ImageMagick is missing.
set -uo pipefail
# shellcheck source=common.sh
. "$(dirname "$0")/common.sh"

if [ "${1:-}" != --inside ]; then
  probe=$(realpath "$1")
  icon=$(realpath "$2")
  require_tools xvfb-run xdotool xprop /usr/bin/convert
  make_work_folder
  # With no window manager the whole screen is usable: 1600 x 1200 takes twice 640 x 480;
  # 1366 x 768 only once, so the largest 4:3 size.
  run_inside_xvfb 1600x1200 "$probe" "$work" "$icon" 1280x960 full
  run_inside_xvfb 1366x768 "$probe" "$work" "$icon" 1024x768 brief
  finish_runs
fi

probe=$2
work=$3
icon=$4
expected_size=$5
extent=$6
pid=
wid=

# Starts the probe showing mode $1 (command $2, keys by default, with arguments $3...) and
# finds its window.
start_probe() {
  out=$work/out.$1
  err=$work/err.$1
  # Background jobs of a script ignore SIGINT unless told otherwise.
  env --default-signal=INT "$probe" "${2:-keys}" "$1" "${@:3}" >"$out" 2>"$err" &
  pid=$!
  if ! await_line "$out" ready; then
    fail "mode $1: the probe did not get ready: $(cat "$err")"
    return 1
  fi
  wid=$(timeout 10 xdotool search --sync --name '^Ondrevi2$' | head -n 1)
  if [ -z "$wid" ]; then
    fail "mode $1: no window named Ondrevi2"
    return 1
  fi
}

window_size() {
  xdotool getwindowgeometry "$wid" | sed -n 's/^ *Geometry: //p'
}

# Compares a screenshot of the window with the pattern of mode $1 (as $3 frames of `animate`
# leave it); a few tries, since the window may still be mapping or settling after a resize.
check_pixels() {
  local report
  for _ in 1 2 3 4 5; do
    sleep 0.3
    /usr/bin/import -window "$wid" -depth 8 "ppm:$work/shot.ppm" 2>"$work/import.err" || continue
    report=$("$probe" check "$1" "$work/shot.ppm" "${3:-0}") && {
      echo "mode $1: $report"
      return 0
    }
  done
  fail "mode $1 ($2): $report $(cat "$work/import.err")"
}

# The window's icon (_NET_WM_ICON: width, height, then one ARGB number a pixel) must be the
# PNG's pixels.
check_icon() {
  local shown expected
  shown=$(xprop -id "$wid" -f _NET_WM_ICON 32c _NET_WM_ICON | sed 's/^[^=]*= //' | tr -d ' ')
  expected=$(/usr/bin/convert "$icon" rgba:- | od -An -v -tu1 | tr -s ' ' '\n' | sed '/^$/d' |
    awk 'BEGIN {printf "64,64"} {c[NR % 4] = $1} NR % 4 == 0 {printf ",%.0f", c[0] * 16777216 + c[1] * 65536 + c[2] * 256 + c[3]}')
  if [ "$shown" = "$expected" ]; then
    echo "icon: the window shows the 64 x 64 PNG"
  else
    fail "the window's icon is not the PNG: $(echo "$shown" | cut -c1-60)..."
  fi
}

# Ends the probe with signal $1; it must close cleanly with status 0.
close_probe() {
  kill -"$1" "$pid"
  await_end "$pid" || fail "SIG$1 did not end the probe"
  [ $end_status -eq 0 ] || fail "SIG$1 ended the probe with status $end_status: $(cat "$err")"
  [ "$(tail -n 1 "$out")" = end ] || fail "SIG$1: the probe did not leave its loop"
}

# Mode 12 fills the window pixel for pixel.
if start_probe 12; then
  size=$(window_size)
  [ "$size" = "$expected_size" ] || fail "window is $size, expected $expected_size"
  check_pixels 12 "window $size"
  check_icon
  # Xvfb has no graphics processor: OpenGL there is Mesa's software rasteriser, which would
  # bring libLLVM (some 90 MB) and burn a core presenting.
  if grep -q -E 'swrast_dri|libLLVM|libGLX_mesa' "/proc/$pid/maps"; then
    fail "the window loaded a software OpenGL driver: $(grep -o -E '[^/]*(dri|LLVM|GLX)[^/]*$' "/proc/$pid/maps" | sort -u | tr '\n' ' ')"
  fi

  if [ "$extent" = full ]; then
    xdotool windowfocus --sync "$wid" 2>/dev/null
    xdotool type --window "$wid" --delay 30 '+&aZ'
    xdotool key --window "$wid" --delay 30 Return BackSpace Tab Escape ctrl+c ctrl+a Left Home \
      Delete F1 F10 F11 F12 alt+x alt+Return alt+Return z
    await_line "$out" 7A || fail "the last key (z) never arrived"
    expected='ready
2B
26
61
5A
0D
08
09
1B
03
01
00 4B
00 47
00 53
00 3B
00 44
00 85
00 86
00 2D
7A'
    if [ "$(cat "$out")" != "$expected" ]; then
      fail "keys: got $(tr '\n' '|' <"$out"), expected $(tr '\n' '|' <<<"$expected")"
    else
      echo "keys: $(tail -n +2 "$out" | tr '\n' '|')"
    fi

    # A resize re-renders the last frame, letterboxed at 4:3.
    xdotool windowsize "$wid" 1000 600
    sleep 0.5
    size=$(window_size)
    [ "$size" = 1000x600 ] || fail "resized window is $size, expected 1000x600"
    check_pixels 12 "resized to $size"
  fi
  close_probe TERM
fi

# Keys typed during an idle wait in the queue until dropped.
if [ "$extent" = full ] && start_probe 12 drop; then
  xdotool type --window "$wid" --delay 30 'ab'
  await_line "$out" dropped || fail "drop: the probe never dropped the keys"
  xdotool type --window "$wid" 'c'
  await_line "$out" 63 || fail "drop: the key after the drop never arrived"
  got=$(tr '\n' '|' <"$out")
  [ "$got" = 'ready|dropped|63|' ] && echo "drop: $got" || fail "drop: got $got, expected ready|dropped|63|"
  close_probe TERM
fi

# Frames that change a few parts of the screen: where there is no graphics processor only those
# parts are drawn and sent, so after them the whole window must still show the screen exactly,
# pixel for pixel (mode $1 at 1280 x 960) or scaled (mode $1 in a window resized to $2).
animate_case() {
  start_probe "$1" animate 150 || return
  if [ -n "${2:-}" ]; then
    xdotool windowsize "$wid" "${2%x*}" "${2#*x}"
    sleep 0.5
  fi
  xdotool key --window "$wid" a
  if await_line "$out" animated; then
    check_pixels "$1" "after 150 frames, window $(window_size)" 150
  else
    fail "mode $1: the probe never finished its frames: $(cat "$err")"
  fi
  close_probe TERM
}
if [ "$extent" = full ]; then
  animate_case 12
  animate_case 12 1000x600
  animate_case 9
  animate_case 9 1000x600
  animate_case 2
  animate_case 3
  animate_case 3 700x500
  animate_case 0
fi

# The other modes are stretched or squeezed to 4:3.
if [ "$extent" = full ]; then
  for mode in 2 9 3 0; do
    if start_probe $mode; then
      check_pixels $mode "window $(window_size)"
      close_probe INT
    fi
  done
fi

exit $((failures > 0))
