#!/usr/bin/env bash
# The window program with no display to open a window on must say so at once and exit with
# status 1, never run unseen on one of SDL's stand-in video drivers (SDL falls back to its
# "offscreen" driver by itself when no display can be reached).
#   no_display_test.sh ONDREVI2
# Exits 77 (skip) only when xvfb-run is missing.
set -uo pipefail
# shellcheck source=common.sh
. "$(dirname "$0")/common.sh"

message='ondrevi2: no display to open a window on; ondrevi2-headless runs without one'

if [ "${1:-}" != --inside ]; then
  require_tools xvfb-run
  make_work_folder
  # Under Xvfb, a display is there, but SDL is told to use a stand-in.
  run_inside_xvfb 1280x1024 "$(realpath "$1")" "$work" stand-in
  run_inside_without_display "$(realpath "$1")" "$work" no-server
  finish_runs
fi

# refused NAME ENV...: runs the program in an empty folder with environment changes ENV; it
# must end within 5 s with status 1, the message as all it says, and nothing written.
refused() {
  local name=$1
  shift
  local folder=$work/$name
  mkdir -p "$folder"
  local start end code
  start=$(date +%s%N)
  (cd "$folder" && exec env "$@" timeout 20 "$program") >"$work/out" 2>"$work/err"
  code=$?
  end=$(date +%s%N)
  local ms=$(((end - start) / 1000000))
  [ $code -eq 1 ] || fail "$name: status $code, expected 1"
  [ "$(cat "$work/err")" = "$message" ] || fail "$name: said '$(cat "$work/err")'"
  [ $ms -lt 5000 ] || fail "$name: took $ms ms"
  [ -z "$(ls -A "$folder")" ] || fail "$name: wrote $(ls -A "$folder")"
  echo "$name: status $code after $ms ms: $(tr '\n' '|' <"$work/err")"
}

program=$2
work=$3
if [ "$4" = stand-in ]; then
  for driver in offscreen dummy evdev; do refused "driver-$driver" SDL_VIDEODRIVER=$driver; done
  [ -z "$(xdotool search --name '^Ondrevi2$' 2>/dev/null)" ] || fail "a window was left open"
else
  # Without an X server or a Wayland compositor. Where a console's graphics device can be
  # opened, SDL's KMSDRM driver would show the window there: that is a display.
  if compgen -G '/dev/dri/card*' >/dev/null; then
    echo "no server: skipped, /dev/dri has a graphics device for SDL's console driver"
  else
    # Without XDG_RUNTIME_DIR, a Wayland connection cannot even be tried: libwayland would
    # print a line of its own.
    refused no-server -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER -u XDG_RUNTIME_DIR
    # Far above the numbers xvfb-run -a takes (from 99 up), which other tests running at the
    # same time may be claiming right now; a server's lock file comes before its socket.
    free=$((5000 + RANDOM % 1000))
    while [ -e "/tmp/.X11-unix/X$free" ] || [ -e "/tmp/.X$free-lock" ]; do free=$((free + 1)); done
    refused display-without-server -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER DISPLAY=:$free
  fi
fi
exit $((failures > 0))
