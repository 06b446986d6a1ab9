#!/usr/bin/env bash
# `cmake --install` into a scratch prefix as a user installs: the files, both programs from
# there, the icons still the SVG's rendering, and the desktop entry started as a desktop starts
# it (gio launch) under Xvfb: the program must run in $XDG_CONFIG_HOME/ondrevi2 (or
# ~/.config/ondrevi2), made when missing, and keep video.dat there and nowhere else.
#   install_test.sh BUILD_DIR VERSION
# Exits 77 (skip) only when a tool is missing.
set -uo pipefail
. "$(dirname "$0")/common.sh"

if [ "${1:-}" != --inside ]; then
  build=$1
  version=$2
  require_tools cmake desktop-file-validate appstreamcli man gio rsvg-convert xvfb-run xdotool \
    /usr/bin/identify /usr/bin/compare
  make_work_folder
  prefix=$work/prefix
  cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 ||
    { fail "cmake --install: $(cat "$work/install.log")"; exit 1; }
  check_tree "$prefix" "$version" "cmake --install"

  # The committed PNGs are the SVG's rendering (packaging/icons/render_png.sh makes them).
  icons=$(cd "$(dirname "$0")/../../packaging/icons" && pwd)
  for size in 16 22 24 32 48 64 128 256; do
    rsvg-convert -w $size -h $size "$icons/org.ondrevi2.Ondrevi2.svg" -o "$work/rendered.png"
    differing=$(/usr/bin/compare -metric AE -fuzz 1% "$work/rendered.png" "$icons/png/$size.png" null: 2>&1)
    [ "$differing" = 0 ] || fail "icons/png/$size.png is not the SVG's rendering ($differing pixels differ): run packaging/icons/render_png.sh"
  done

  run_inside_xvfb 1600x1200 "$prefix" "$work"
  finish_runs
fi

prefix=$2
work=$3

# desktop_case NAME FOLDER ENV...: starts the desktop entry from an unrelated folder with
# environment changes ENV, takes the first run's dialogs with Enter, ends with E, and expects
# video.dat in FOLDER only.
desktop_case() {
  local name=$1 folder=$2
  shift 2
  local elsewhere=$work/desktop-folder-$name
  mkdir -p "$elsewhere"
  (cd "$elsewhere" && env "$@" PATH="$prefix/bin:$PATH" \
    gio launch "$prefix/share/applications/org.ondrevi2.Ondrevi2.desktop") >"$work/launch" 2>&1 ||
    { fail "$name: gio launch: $(cat "$work/launch")"; return; }
  local wid
  wid=$(timeout 15 xdotool search --sync --name '^Ondrevi2$' | head -n 1)
  [ -n "$wid" ] || { fail "$name: no window"; return; }
  local pid
  pid=$(xdotool getwindowpid "$wid")
  sleep 0.5
  xdotool key --window "$wid" --delay 100 Return Return
  local i
  for ((i = 0; i < 50; i++)); do
    [ -f "$folder/video.dat" ] && break
    sleep 0.1
  done
  sleep 0.5
  xdotool type --window "$wid" E
  for ((i = 0; i < 100; i++)); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$pid" 2>/dev/null && { fail "$name: E did not end the program"; kill "$pid"; }
  holds_vga_dat "$folder/video.dat" ||
    fail "$name: $folder/video.dat is missing or holds '$(od -An -c "$folder/video.dat" 2>/dev/null)'"
  [ -z "$(ls -A "$elsewhere")" ] || fail "$name: the desktop's folder holds $(ls -A "$elsewhere")"
  echo "$name: the desktop entry ran the program in $folder, video.dat written there"
}

desktop_case config-home "$work/my config/ondrevi2" XDG_CONFIG_HOME="$work/my config"
desktop_case home "$work/home/.config/ondrevi2" -u XDG_CONFIG_HOME HOME="$work/home"
exit $((failures > 0))
