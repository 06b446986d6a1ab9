#!/usr/bin/env bash
# A long headless run: wall time and peak RSS (GNU time), RSS sampled every second to show the
# memory flat, and every trace row checked (stepCount equals the frame number: no restart, no
# step change, no wrap this side of 2^31 frames). With a sanitizer build, a second run checks
# that nothing leaks (LeakSanitizer).
#   bench/soak.sh [BUILD_DIR [FRAMES [SANITIZER_BUILD_DIR [SANITIZER_FRAMES]]]]
# Defaults: build, 10000000 frames, no sanitizer run, 1000000 sanitizer frames.
# Exits 1 when a check fails: RSS at the end more than 1 MB above the sample at a tenth of the
# run, a trace row out of step, a run that did not reach its frame limit, or a leak report.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$(realpath "${1:-$root/build}")
frames=${2:-10000000}
sanitized=${3:-}
sanitized_frames=${4:-1000000}
headless=$build/ondrevi2-headless
[ -x "$headless" ] || { echo "no $headless: build first" >&2; exit 2; }
[ -x /usr/bin/time ] || { echo "GNU time (/usr/bin/time) is missing" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/dat"
printf '3,2.7' >"$work/dat/video.dat"
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# Every row: frame counts from 1, stepCount equals it. Prints rows, bad rows, the last row.
check_trace() {
  awk -F, 'NR == 1 { next }
           { if ($1 != NR - 1 || $2 != $1) bad++; last = $0 }
           END { print NR - 1, bad + 0, last }' >"$work/trace-check"
}

echo "soak: $frames frames of $headless"
mkfifo "$work/trace"
check_trace <"$work/trace" &
checker=$!
/usr/bin/time -v -o "$work/time" "$headless" --workdir "$work/dat" --frames "$frames" \
  --trace "$work/trace" 2>"$work/err" &
timer=$!
# The program is GNU time's one child.
pid=
for _ in $(seq 100); do
  pid=$(cat "/proc/$timer/task/$timer/children" 2>/dev/null | tr -d ' ') && [ -n "$pid" ] && break
  sleep 0.01
done
: >"$work/rss"
while kill -0 "$pid" 2>/dev/null; do
  awk '/^VmRSS:/ { print $2 }' "/proc/$pid/status" 2>/dev/null >>"$work/rss" || true
  sleep 1
done
wait "$timer" || fail "the run exited with status $?"
wait "$checker"

[ "$(cat "$work/err")" = "frame limit" ] || fail "the run stopped with '$(cat "$work/err")'"
grep -E 'Elapsed|Maximum resident|User time|System time' "$work/time" | sed 's/^\t*/  /'
read -r samples first_kb tenth_kb min_kb max_kb last_kb < <(awk '
  { v[NR] = $1; if (NR == 1 || $1 < min) min = $1; if ($1 > max) max = $1 }
  END { t = int(NR / 10); if (t < 1) t = 1; print NR, v[1], v[t], min, max, v[NR] }' "$work/rss")
[ "$samples" -gt 0 ] || fail "no RSS sample"
echo "  RSS every second (kB): $samples samples, first $first_kb, at a tenth $tenth_kb," \
  "min $min_kb, max $max_kb, last $last_kb"
[ $((last_kb - tenth_kb)) -le 1024 ] || fail "RSS grew from $tenth_kb kB to $last_kb kB"
read -r rows bad last <"$work/trace-check"
echo "  trace: $rows rows, $bad with stepCount other than the frame number; last row:"
echo "    $last"
[ "$rows" = "$frames" ] || fail "the trace has $rows rows, not $frames"
[ "$bad" = 0 ] || fail "$bad trace rows out of step"

if [ -n "$sanitized" ]; then
  exe=$(realpath "$sanitized")/ondrevi2-headless
  echo "leak check: $sanitized_frames frames of $exe (detect_leaks=1)"
  start=$(date +%s.%N)
  status=0
  ASAN_OPTIONS=detect_leaks=1 "$exe" --workdir "$work/dat" --frames "$sanitized_frames" \
    2>"$work/san-err" || status=$?
  echo "  $(echo "$(date +%s.%N) - $start" | bc) s, status $status, stderr: $(head -c 300 "$work/san-err")"
  [ $status -eq 0 ] || fail "the sanitized run exited with status $status"
  if grep -q 'LeakSanitizer' "$work/san-err"; then fail "LeakSanitizer reported a leak"; fi
fi

[ $failures -eq 0 ] && echo "soak: all checks passed"
exit $((failures > 0))
