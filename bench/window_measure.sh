#!/usr/bin/env bash
# Pacing of the window backend under Xvfb: CPU while a program waits for a key, presents per
# second at full speed and with an idle of one and two refresh intervals a frame; then the
# program itself at full speed in mode 12 in a window of twice 640 x 480: its CPU from /proc
# and its frames per second.
#   bench/window_measure.sh build/window_probe [SECONDS]
set -euo pipefail
if [ "${1:-}" != --inside ]; then
  exec xvfb-run -a -s '-screen 0 1600x1200x24' bash "$0" --inside "$(realpath "$1")" "${2:-10}"
fi
probe=$2
seconds=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Runs "$@" in the background for `seconds` and prints its processor time from /proc over the
# middle seconds - 2 of them (start-up and the end left out), then what it printed itself.
measure() {
  "$@" >"$work/out" &
  local pid=$!
  sleep 1
  local stat
  read -r -a stat </proc/$pid/stat
  local ticks=$((stat[13] + stat[14]))
  local start
  start=$(date +%s.%N)
  sleep $((seconds - 2))
  read -r -a stat </proc/$pid/stat
  ticks=$((stat[13] + stat[14] - ticks))
  local elapsed
  elapsed=$(echo "$(date +%s.%N) - $start" | bc)
  wait $pid
  echo "  /proc: $ticks ticks of 1/$(getconf CLK_TCK) s in $elapsed s:" \
    "$(echo "scale=2; 100 * $ticks / $(getconf CLK_TCK) / $elapsed" | bc) % of one core"
  echo "  own count: $(cat "$work/out")"
}

echo "wait:"
measure "$probe" wait "$seconds"

for mode in 12 9 2 3 0; do echo "spin mode $mode: $("$probe" spin "$seconds" 0 "$mode")"; done
for idle in 1200 2400; do echo "spin mode 12, idle $idle: $("$probe" spin "$seconds" "$idle" 12)"; done

printf ' 3             2.7 \r\n' >"$work/video.dat"
echo "the program at full speed, mode 12:"
(cd "$work" && measure "$probe" run "$seconds")
