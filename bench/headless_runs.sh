#!/usr/bin/env bash
# Whole headless runs timed as a user runs them: start-up to the first frame, and 100 000
# frames, each the median of several runs, with the peak memory of the longer run. In the
# WebAssembly build folder (build-web) the headless twin runs under Node.
#   bench/headless_runs.sh [BUILD_DIR] [RUNS]
set -euo pipefail
build=${1:-build}
runs=${2:-9}
headless=("$build/ondrevi2-headless")
if [ -f "$build/ondrevi2-headless.js" ]; then
  headless=(node "$build/ondrevi2-headless.js")
  node --no-experimental-fetch -e '' 2>/dev/null && headless=(node --no-experimental-fetch "${headless[1]}")
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf ' 3             2.7 \r\n' >"$work/video.dat"

# Median wall time in milliseconds of $runs runs of the headless program with arguments "$@".
median_ms() {
  local i start end
  for ((i = 0; i < runs; i++)); do
    start=$(date +%s%N)
    "${headless[@]}" --workdir "$work" "$@" 2>/dev/null
    end=$(date +%s%N)
    echo $(((end - start) / 1000))
  done | sort -n | awk '{a[NR] = $1} END {printf "%.2f", a[int((NR + 1) / 2)] / 1000}'
}

echo "start-up to the first frame: $(median_ms --frames 1) ms (median of $runs)"
echo "100000 frames: $(median_ms --frames 100000) ms (median of $runs)"
if [ -x /usr/bin/time ]; then
  peak=$(/usr/bin/time -f %M "${headless[@]}" --workdir "$work" --frames 100000 2>&1 >/dev/null |
    tail -n 1)
  echo "peak memory of 100000 frames: $peak KiB"
fi
