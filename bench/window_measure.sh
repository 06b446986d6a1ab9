#!/usr/bin/env bash
# Pacing of the window backend under Xvfb: CPU while a program waits for a key, presents per
# second at full speed and with an idle of one and two refresh intervals a frame.
#   bench/window_measure.sh build/window_probe [SECONDS]
set -euo pipefail
if [ "${1:-}" != --inside ]; then
  exec xvfb-run -a -s '-screen 0 1600x1200x24' bash "$0" --inside "$1" "${2:-10}"
fi
probe=$2
seconds=$3

"$probe" wait "$seconds" >"${TMPDIR:-/tmp}/window_measure.$$" &
pid=$!
sleep 1
read -r -a stat </proc/$pid/stat
ticks=$((stat[13] + stat[14]))
start=$(date +%s.%N)
sleep $((seconds - 2))
read -r -a stat </proc/$pid/stat
ticks=$((stat[13] + stat[14] - ticks))
elapsed=$(echo "$(date +%s.%N) - $start" | bc)
wait $pid
echo "wait, probe's own count: $(cat "${TMPDIR:-/tmp}/window_measure.$$")"
rm -f "${TMPDIR:-/tmp}/window_measure.$$"
echo "wait, from /proc: $ticks ticks of 1/$(getconf CLK_TCK) s in $elapsed s"

for mode in 12 9 2 3 0; do echo "spin mode $mode: $("$probe" spin "$seconds" 0 "$mode")"; done
for idle in 1200 2400; do echo "spin mode 12, idle $idle: $("$probe" spin "$seconds" "$idle" 12)"; done
