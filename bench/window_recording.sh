#!/usr/bin/env bash
# The window at full speed while it records, under Xvfb: the default run, Ctrl+F5 and Ctrl+F6
# at once, "P" and Ctrl+F5 SECONDS later, Ctrl+F6. The program counts its own frames: each
# screenshot is found among the headless program's pictures (at --frames N, or paused at frame
# N), so frames run / seconds is measured without touching the program. With "--no-record" the
# same run without the recording, for comparison.
#   bench/window_recording.sh [BUILD_DIR] [SECONDS] [--no-record]
set -euo pipefail
if [ "${1:-}" != --inside ]; then
  exec xvfb-run -a -s '-screen 0 1600x1200x24' bash "$0" --inside "$(realpath "${1:-build}")" \
    "${2:-30}" "${3:-}"
fi
program=$2/ondrevi2
headless=$2/ondrevi2-headless
seconds=$3
record=1
[ "$4" = --no-record ] && record=0
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf ' 3             2.7 \r\n' >"$work/video.dat"
mkdir -p "$work/headless" && cp "$work/video.dat" "$work/headless/"

# The frame whose picture is file $1, searched from frame $2 on; $3 "paused" for the pause.
frame_of() {
  local frame
  for ((frame = $2; frame < $2 + 600; frame++)); do
    if [ "$3" = paused ]; then
      "$headless" --workdir "$work/headless" --keys "{idle $((frame - 1))}P" --scale 2 \
        --screenshot "$work/candidate.png" 2>/dev/null
    else
      "$headless" --workdir "$work/headless" --frames "$frame" --scale 2 \
        --screenshot "$work/candidate.png" 2>/dev/null
    fi
    cmp -s "$work/candidate.png" "$1" && { echo "$frame"; return 0; }
  done
  echo "no frame from $2 shows $1" >&2
  return 1
}

await_file() {
  for ((i = 0; i < 200; i++)); do [ -s "$1" ] && return 0; sleep 0.05; done
  echo "$1 not written" >&2
  return 1
}

cd "$work"
"$program" 2>"$work/err" &
pid=$!
wid=$(timeout 15 xdotool search --sync --name '^Ondrevi2$' | head -n 1)
started=$(date +%s.%N)
sleep 1
xdotool key --window "$wid" ctrl+F5
begin=$(date +%s.%N)
read -r -a stat </proc/$pid/stat
ticks=$((stat[13] + stat[14]))
[ $record = 1 ] && xdotool key --window "$wid" ctrl+F6
sleep "$seconds"
xdotool type --window "$wid" p
end=$(date +%s.%N)
read -r -a stat </proc/$pid/stat
ticks=$((stat[13] + stat[14] - ticks))
sleep 0.5
xdotool key --window "$wid" ctrl+F5
[ $record = 1 ] && xdotool key --window "$wid" ctrl+F6
await_file captures/screenshot-0002.png
[ $record = 1 ] && await_file captures/recording-0001.gif
peak=$(awk '/VmHWM/ {print $2, $3}' /proc/$pid/status)
xdotool type --window "$wid" x E
wait "$pid"

estimate=$(echo "($begin - $started) * 60 - 60" | bc | cut -d. -f1)
first=$(frame_of captures/screenshot-0001.png "$((estimate > 1 ? estimate : 1))" running)
estimate=$(echo "$first + ($end - $begin) * 60 - 60" | bc | cut -d. -f1)
last=$(frame_of captures/screenshot-0002.png "$estimate" paused)
elapsed=$(echo "$end - $begin" | bc)
echo "frames $first to $last: $((last - first)) in $elapsed s, $(echo "scale=2; ($last - $first) / $elapsed" | bc) a second"
echo "peak memory: $peak"
echo "processor: $(echo "scale=1; 100 * $ticks / $(getconf CLK_TCK) / $elapsed" | bc) % of a core"
if [ $record = 1 ]; then
  # The delays of the frames, read from the file's blocks (ImageMagick runs out of memory on
  # long recordings).
  python3 - captures/recording-0001.gif <<'PY'
import struct, sys
data = open(sys.argv[1], 'rb').read()
at = 13 + ((3 << ((data[10] & 7) + 1)) if data[10] & 0x80 else 0)
delays = []
def skip_blocks(at):
    while data[at]:
        at += data[at] + 1
    return at + 1
while data[at] != 0x3B:
    if data[at] == 0x21:
        if data[at + 1] == 0xF9:
            delays.append(struct.unpack('<H', data[at + 4:at + 6])[0])
        at = skip_blocks(at + 2)
    else:  # an image: descriptor, local table if any, code size, data
        flags = data[at + 9]
        at += 10 + ((3 << ((flags & 7) + 1)) if flags & 0x80 else 0)
        at = skip_blocks(at + 1)
print('recording: %d frames, %.2f s, %d shorter than 2 hundredths' %
      (len(delays), sum(delays) / 100, sum(1 for d in delays if d < 2)))
PY
  echo "recording: $(stat -c %s captures/recording-0001.gif) bytes"
fi
