#!/usr/bin/env bash
# What the window costs while it presents, as a ratio to the obvious SDL program
# (minimal_window: a 640 x 480 streaming texture rewritten and stretched over a 1280 x 960
# window 60 times a second) measured in the same round, so that the load of the machine falls
# out: the program at full speed in modes 12, 9, 2 and 3 (video.dat of VGA, EGA, CGA and
# Hercules), on the help page, and paused. Processor time from /proc over the middle of each
# run; the program's own frames a second at full speed. Medians over the rounds at the end.
#   bench/window_present.sh [BUILD_DIR [ROUNDS [SECONDS]]]
# BUILD_DIR holds ondrevi2, window_probe and minimal_window (default build).
set -euo pipefail
if [ "${1:-}" != --inside ]; then
  build=$(realpath "${1:-build}")
  exec xvfb-run -a -s '-screen 0 1600x1200x24' bash "$0" --inside "$build" "${2:-5}" "${3:-10}"
fi
build=$2
rounds=$3
seconds=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
hz=$(getconf CLK_TCK)

declare -A video_dat=(
  [12]=$' 3             2.7 \r\n' [9]=$' 2             1.9 \r\n'
  [2]=$' 1             2.3 \r\n' [3]=$' 4             3.1 \r\n')
for mode in "${!video_dat[@]}"; do
  mkdir -p "$work/$mode"
  printf '%s' "${video_dat[$mode]}" >"$work/$mode/video.dat"
done

# Processor time of process $1 in ticks, user and system.
ticks() {
  local stat
  read -r -a stat <"/proc/$1/stat"
  echo $((stat[13] + stat[14]))
}

# Percent of one core that process $1 takes over `seconds` - 2 s, from 1 s after now.
cpu_of() {
  sleep 1
  local before start
  before=$(ticks "$1")
  start=$(date +%s.%N)
  sleep $((seconds - 2))
  local used elapsed
  used=$(($(ticks "$1") - before))
  elapsed=$(echo "$(date +%s.%N) - $start" | bc)
  echo "scale=3; 100 * $used / $hz / $elapsed" | bc
}

# The program in folder $1 with key $2 pressed once its window is there; its CPU.
program_with_key() {
  (cd "$1" && exec "$build/ondrevi2") >/dev/null 2>&1 &
  local pid=$!
  local wid
  wid=$(timeout 15 xdotool search --sync --name '^Ondrevi2$' | head -n 1)
  sleep 1
  xdotool key --window "$wid" "$2"
  cpu_of $pid
  kill -TERM $pid
  wait $pid || true
}

cases=(12 9 2 3 help paused)
declare -A ratios
for ((round = 1; round <= rounds; round++)); do
  "$build/minimal_window" "$seconds" >"$work/minimal.out" &
  minimal=$(cpu_of $!)
  wait
  line="round $round (load $(cut -d' ' -f1 /proc/loadavg)): minimal $minimal %"
  for c in "${cases[@]}"; do
    case $c in
      help) cpu=$(program_with_key "$work/12" h) ;;
      paused) cpu=$(program_with_key "$work/12" p) ;;
      *)
        (cd "$work/$c" && exec "$build/window_probe" run "$seconds") >"$work/run.out" &
        cpu=$(cpu_of $!)
        wait
        frames=$(sed -n 's/^frames [0-9]* in [0-9.]* s: \([0-9.]*\) per second, \([0-9]*\) late$/\1 a second, \2 late/p' "$work/run.out")
        ;;
    esac
    ratio=$(echo "scale=3; $cpu / $minimal" | bc)
    ratios[$c]+="$ratio "
    line+=", $c $cpu % (${ratio}x${frames:+, $frames})"
    frames=
  done
  echo "$line"
done

median() { tr ' ' '\n' | sed '/^$/d' | sort -g | awk '{a[NR] = $1} END {print a[int((NR + 1) / 2)]}'; }
summary="medians of $rounds rounds, as a ratio to the minimal program:"
for c in "${cases[@]}"; do summary+=" $c $(echo "${ratios[$c]}" | median)x"; done
echo "$summary"
