#!/usr/bin/env bash
# The window program under Xvfb ended from outside: SIGTERM, SIGINT or the close button (the
# window manager's WM_DELETE_WINDOW, sent by close_window) in the first run's adapter dialog,
# in the calibration, on the main screen, paused, and in a long idle. Every end must be as "E"
# ends it: status 0, the window gone, and video.dat either absent or exactly complete, with
# nothing else left in the folder.
#   program_end_test.sh ONDREVI2 CLOSE_WINDOW
# Exits 77 (skip) only when xvfb-run or xdotool is missing.
set -uo pipefail
# shellcheck source=common.sh
. "$(dirname "$0")/common.sh"

if [ "${1:-}" != --inside ]; then
  require_tools xvfb-run xdotool
  make_work_folder
  run_inside_xvfb 1600x1200 "$(realpath "$1")" "$(realpath "$2")" "$work"
  finish_runs
fi

program=$2
close_window=$3
work=$4

# end_case NAME HAS_VIDEO_DAT END KEYS...: starts the program in a folder of its own (with
# video.dat when HAS_VIDEO_DAT is yes), types KEYS (xdotool key names), waits, ends it with END
# (TERM, INT or close) and checks how it went.
end_case() {
  local name=$1 has_file=$2 how=$3
  shift 3
  local folder=$work/$name
  mkdir -p "$folder"
  [ "$has_file" = yes ] && printf '%s' "$vga_dat" >"$folder/video.dat"

  # Whatever the shell does with signals for background jobs, the program gets them as it
  # would from a terminal.
  (cd "$folder" && exec env --default-signal=INT,TERM "$program") >"$work/out" 2>"$work/err" &
  local pid=$!
  local wid
  wid=$(timeout 15 xdotool search --sync --name '^Ondrevi2$' | head -n 1)
  if [ -z "$wid" ]; then
    fail "$name: no window: $(cat "$work/err")"
    kill -KILL $pid 2>/dev/null
    wait $pid
    return
  fi
  sleep 0.5
  [ $# -gt 0 ] && xdotool key --window "$wid" --delay 60 "$@"
  # A first run that got past the calibration writes video.dat before the main screen.
  if [ "$has_file" = no ] && [ "${expect_file:-no}" = yes ]; then
    await_file "$folder/video.dat" 50 || fail "$name: video.dat was not written"
  fi
  sleep "${settle:-1}"

  if [ "$how" = close ]; then
    "$close_window" "$wid" || fail "$name: the close button could not be pressed"
  else
    kill -"$how" $pid
  fi
  await_end $pid || fail "$name: the program did not end"
  local code=$end_status
  [ $code -eq 0 ] || fail "$name: status $code: $(cat "$work/err")"
  [ -z "$(xdotool search --name '^Ondrevi2$' 2>/dev/null)" ] || fail "$name: the window is still there"

  local left
  left=$(cd "$folder" && ls -A)
  if [ "$has_file" = yes ] || [ "${expect_file:-no}" = yes ]; then
    [ "$left" = video.dat ] || fail "$name: the folder holds '$left'"
    holds_vga_dat "$folder/video.dat" ||
      fail "$name: video.dat holds '$(od -An -c "$folder/video.dat")'"
  else
    [ -z "$left" ] || fail "$name: the folder holds '$left'"
  fi
  echo "$name: ended with status $code, folder: ${left:-empty}"
}

for signal in TERM INT; do
  end_case "dialog-$signal" no "$signal"
  end_case "calibration-$signal" no "$signal" Return
  expect_file=yes end_case "first-main-screen-$signal" no "$signal" Return Return
done
end_case "paused-TERM" yes TERM p
# Each "-" makes every frame idle one refresh interval longer: 18 of them idle 0.3 s a frame.
minus_keys=()
for _ in $(seq 18); do minus_keys+=(minus); done
settle=3 end_case "long-idle-INT" yes INT "${minus_keys[@]}"
end_case "dialog-close" no close
end_case "main-screen-close" yes close

exit $((failures > 0))
