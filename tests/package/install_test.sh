#!/usr/bin/env bash
# `cmake --install` into a scratch prefix as a user installs: the files, both programs from
# there, the icons still the SVG's rendering, and the desktop entry started as a desktop starts
# it (gio launch) under Xvfb: the program must run in $XDG_CONFIG_HOME/ondrevi2 (or
# ~/.config/ondrevi2), made when missing, and keep video.dat there and nowhere else, and its
# pictures must go to Ondrevi2 in the user's pictures folder.
#   install_test.sh BUILD_DIR VERSION
# Exits 77 (skip) only when a tool is missing.
set -uo pipefail
# shellcheck source=common.sh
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

# desktop_case NAME FOLDER PICTURES ENV...: starts the desktop entry from an unrelated folder with
# environment changes ENV, takes the first run's dialogs with Enter, saves a picture with
# Ctrl+F5, ends with E, and expects video.dat in FOLDER only and the picture in PICTURES.
desktop_case() {
  local name=$1 folder=$2 pictures=$3
  shift 3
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
  xdotool key --window "$wid" ctrl+F5
  for ((i = 0; i < 100; i++)); do
    [ -s "$pictures/screenshot-0001.png" ] && break
    sleep 0.1
  done
  xdotool type --window "$wid" E
  for ((i = 0; i < 100; i++)); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$pid" 2>/dev/null && { fail "$name: E did not end the program"; kill "$pid"; }
  holds_vga_dat "$folder/video.dat" ||
    fail "$name: $folder/video.dat is missing or holds '$(od -An -c "$folder/video.dat" 2>/dev/null)'"
  [ "$(ls -A "$folder")" = video.dat ] || fail "$name: the program's folder holds $(ls -A "$folder")"
  [ "$(ls -A "$pictures" 2>/dev/null)" = screenshot-0001.png ] ||
    fail "$name: $pictures holds '$(ls -A "$pictures" 2>&1)'"
  [ -z "$(ls -A "$elsewhere")" ] || fail "$name: the desktop's folder holds $(ls -A "$elsewhere")"
  echo "$name: the desktop entry ran the program in $folder, video.dat written there, Ctrl+F5's picture in $pictures"
}

# The pictures folder as xdg-user-dirs-update writes it for a user, in a language where it is
# not called Pictures.
mkdir -p "$work/my config"
cat >"$work/my config/user-dirs.dirs" <<'DIRS'
# This file is written by xdg-user-dirs-update
# If you want to change or add directories, just edit the line you're
# interested in. All local changes will be retained on the next run.
# Format is XDG_xxx_DIR="$HOME/yyy", where yyy is a shell-escaped
# homedir-relative path, or XDG_xxx_DIR="/yyy", where /yyy is an
# absolute path. No other format is supported.
#
XDG_DESKTOP_DIR="$HOME/Schreibtisch"
XDG_DOWNLOAD_DIR="$HOME/Downloads"
XDG_PICTURES_DIR="$HOME/Meine Bilder"
XDG_VIDEOS_DIR="$HOME/Videos"
DIRS
# Where xdg-user-dirs is installed, its own answer must be the same folder (asked in a folder
# without a space: xdg-user-dir does not quote its XDG_CONFIG_HOME).
if command -v xdg-user-dir >/dev/null; then
  mkdir -p "$work/config"
  cp "$work/my config/user-dirs.dirs" "$work/config/"
  named=$(env XDG_CONFIG_HOME="$work/config" HOME="$work/home-a" xdg-user-dir PICTURES)
  [ "$named" = "$work/home-a/Meine Bilder" ] || fail "xdg-user-dir PICTURES says $named"
fi
desktop_case config-home "$work/my config/ondrevi2" "$work/home-a/Meine Bilder/Ondrevi2" \
  XDG_CONFIG_HOME="$work/my config" HOME="$work/home-a"
desktop_case home "$work/home/.config/ondrevi2" "$work/home/Pictures/Ondrevi2" \
  -u XDG_CONFIG_HOME HOME="$work/home"
exit $((failures > 0))
