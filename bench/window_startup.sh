#!/usr/bin/env bash
# The window program under Xvfb as a user starts it: from the start to the first frame on the
# screen (the window's pixels no longer all black), the median of several runs; then the peak
# memory and the processor time of ten seconds at full speed.
#   bench/window_startup.sh [BUILD_DIR] [RUNS]
set -euo pipefail
if [ "${1:-}" != --inside ]; then
  exec xvfb-run -a -s '-screen 0 1600x1200x24' bash "$0" --inside "${1:-build}" "${2:-9}"
fi
program=$(realpath "$2/ondrevi2")
runs=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf ' 3             2.7 \r\n' >"$work/video.dat"
cd "$work"

# Milliseconds from the start until a capture of the window shows something other than black,
# timed at the capture, so the poll's own period does not count.
first_frame_ms() {
  local start wid capture pixels
  start=$(date +%s%N)
  "$program" &
  local pid=$!
  for ((;;)); do
    wid=$(xdotool search --onlyvisible --name '^Ondrevi2$' 2>/dev/null | head -n 1) || true
    [ -n "$wid" ] || continue
    pixels=$(xdotool getwindowgeometry "$wid" |
      awk -F'[ x]+' '/Geometry/ {print $3 * $4 * 4}')
    capture=$(date +%s%N)
    # The pixels are the dump's last bytes, 32 bits each at depth 24.
    if [ "$(xwd -id "$wid" -silent 2>/dev/null | tail -c "$pixels" | tr -d '\0' | head -c 1 |
      wc -c)" -eq 1 ]; then
      break
    fi
  done
  kill -TERM "$pid"
  wait "$pid" || true
  echo $(((capture - start) / 1000000))
}

for ((i = 0; i < runs; i++)); do first_frame_ms; done | sort -n |
  awk '{a[NR] = $1} END {printf "start-up to the first frame: %d ms (median of %d, %d to %d)\n",
    a[int((NR + 1) / 2)], NR, a[1], a[NR]}'

/usr/bin/time -f '%M %U %S' -o "$work/time" "$program" &
sleep 10
pkill -TERM -f "^$program\$"
wait
read -r peak user system <"$work/time"
echo "ten seconds at full speed: peak memory $peak KiB, processor $(echo "($user + $system) * 10" | bc) % of one core"
