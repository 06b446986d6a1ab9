#!/usr/bin/env bash
# ondrevi2-map on one core against a bare float map of the same grid and rule (the yardstick a
# speed-minded student would write: bench/bare_map/bare_map.c, float RK4 eight lanes wide in
# AVX2 with glibc's vector sines, -O3 -march=native): builds the bare map, then times whole runs
# of the two in turn, both pinned to one processor, and prints each one's median and the median
# of the pairs' ratios. The grid is the default map's angles at 128 x 128, 20 s.
#   bench/map_speed.sh [BUILD_DIR] [RUNS] [CPU]
set -euo pipefail
build=${1:-build}
runs=${2:-9}
cpu=${3:-2}
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cc -O3 -march=native -ffp-contract=off -o "$work/bare_map" "$here/bare_map/bare_map.c" -lmvec -lm
map=(taskset -c "$cpu" "$build/ondrevi2-map" --x angle1:-3.14159265:3.14159265:128
  --y angle2:-3.14159265:3.14159265:128 --threads 1 --csv "$work/map.csv" --png "$work/map.png")
bare=(taskset -c "$cpu" "$work/bare_map" 128)

# Wall time in microseconds of one run of "$@".
run_us() {
  local start end
  start=$(date +%s%N)
  "$@" >"$work/out" 2>/dev/null
  end=$(date +%s%N)
  echo $(((end - start) / 1000))
}

median() {
  sort -g | awk '{a[NR] = $1} END {print a[int((NR + 1) / 2)]}'
}

: >"$work/map_us"
: >"$work/bare_us"
: >"$work/ratios"
for ((i = 0; i < runs; i++)); do
  rm -f "$work/map.csv"
  m=$(run_us "${map[@]}")
  b=$(run_us "${bare[@]}")
  echo "$m" >>"$work/map_us"
  echo "$b" >>"$work/bare_us"
  awk -v m="$m" -v b="$b" 'BEGIN {printf "%.4f\n", b / m}' >>"$work/ratios"
done
"${bare[@]}" >"$work/bare.csv"
same=$(awk -F, 'NR == FNR {if (FNR > 1) t[FNR] = $3; next} FNR > 1 && $3 == t[FNR] {n++}
  END {print n + 0}' "$work/map.csv" "$work/bare.csv")

echo "ondrevi2-map --threads 1: $(median <"$work/map_us" | awk '{printf "%.3f", $1 / 1e6}') s (median of $runs, processor $cpu)"
echo "bare float map: $(median <"$work/bare_us" | awk '{printf "%.3f", $1 / 1e6}') s"
echo "speed against the bare map: $(median <"$work/ratios") (median of the pairs' bare/map)"
echo "cells with the same time in both: $same of 16384 (the bare map's floats are not the program's)"
