#!/usr/bin/env bash
# A fixed set of scripted headless runs covering every screen, command and adapter. Each run
# writes its trace, screen text, video.dat and (unless --no-screenshots) its picture into a
# folder of its own under OUTDIR, so that two builds can be compared file for file with cmp.
#
#   tests/identity/run_set.sh [--no-screenshots] OUTDIR HEADLESS [ARG...]
#
# HEADLESS [ARG...] is the command that runs ondrevi2-headless (for example `node x.js`).
set -euo pipefail

screenshots=1
if [ "${1:-}" = --no-screenshots ]; then
  screenshots=0
  shift
fi
[ $# -ge 2 ] || { echo "usage: $0 [--no-screenshots] OUTDIR HEADLESS [ARG...]" >&2; exit 2; }
out=$1
shift
headless=("$@")
# Runs start in their own folders: a relative path to the program must still find it.
case ${headless[0]} in */*) headless[0]=$(cd "$(dirname "${headless[0]}")" && pwd)/$(basename "${headless[0]}") ;; esac
mkdir -p "$out"
out=$(cd "$out" && pwd)

vga_dat=$' 3             2.7 \r\n'
failures=0

# run NAME VIDEO_DAT ADAPTER KEYS FRAMES: VIDEO_DAT "-" for none (a first run), FRAMES "-" for
# no frame limit.
run() {
  local name=$1 dat=$2 adapter=$3 keys=$4 frames=$5
  local dir=$out/$name
  rm -rf "$dir" && mkdir -p "$dir/work"
  [ "$dat" = - ] || printf '%s' "$dat" >"$dir/work/video.dat"
  local args=(--adapter "$adapter" --workdir "$dir/work" --text "$dir/screen.txt"
              --trace "$dir/trace.csv")
  [ -n "$keys" ] && args+=(--keys "$keys")
  [ "$frames" = - ] || args+=(--frames "$frames")
  [ $screenshots = 1 ] && args+=(--screenshot "$dir/screen.png")
  local status=0
  (cd "$dir" && "${headless[@]}" "${args[@]}" 2>"$dir/stderr.txt") || status=$?
  echo "$status" >"$dir/status.txt"
  if [ "$status" != 0 ]; then
    echo "run $name: exit status $status: $(cat "$dir/stderr.txt")" >&2
    failures=$((failures + 1))
  fi
}

repeat() {
  local text=$1 times=$2 all=
  for ((i = 0; i < times; i++)); do all+=$text; done
  printf '%s' "$all"
}

run default-200000 "$vga_dat" vga '' 200000
run commands "$vga_dat" vga '{idle 30}C{idle 5}-{idle 5}-{idle 5}+{idle 5}R{idle 5}Tx{idle 5}Hx{idle 5}Px@&={idle 5}cr{f1}{alt-x}{idle 5}e' -
run pause "$vga_dat" vga '{idle 50}22P' 1000
run energy "$vga_dat" vga '{idle 700}T' 1000
run help-slow "$vga_dat" vga '{idle 5}--H' 1000
run overflow-recovery "$vga_dat" vga '{idle 100}2222222{idle 50}x{enter}{enter}{enter}{enter}.02{enter}' 3000
run overflow-end "$vga_dat" vga '{idle 100}2222222{idle 50}e' -
run error-5-recovery "$vga_dat" vga '{idle 3}222222{idle 20}x2{enter}{enter}{enter}{enter}.03{enter}' 2000
run new-parameters "$vga_dat" vga '{idle 10}N3{enter}{enter}{enter}{enter}.01{enter}' 20000
run refused-parameters "$vga_dat" vga '{idle 10}N0{enter}-1{enter}2{enter}1{enter}.5{enter}8{enter}7{enter}{enter}0{enter}.001{enter}' 3000
run subnormal-step "$vga_dat" vga "{idle 10}$(repeat '5{idle 2}' 130)" 5000
run zero-step "$vga_dat" vga "{idle 10}$(repeat '5' 150)2" 1000
run slow-idle "$vga_dat" vga '{idle 5}---------' 400
run stored-ega $' 2             1.9 \r\n' vga '{idle 50}T' 500
run stored-cga $' 1             2.3 \r\n' vga '{idle 50}HxP' 500
run stored-hercules $' 4             3.1 \r\n' vga '{idle 50}N{enter}{enter}{enter}{enter}{enter}' 500
run stored-comma '3,2.7' vga '' 300
run first-vga - vga '{enter}++-{enter}' 300
run first-vga-cga - vga '5{enter}1{enter}+++{enter}' 300
run first-ega - ega '3{enter}{enter}--{enter}' 300
run first-cga - cga 'x+{enter}' 300
run first-hercules - hercules '{enter}+++++{enter}' 300
run first-none - none '{enter}x' -
run first-hercules-no - hercules 'n{enter}' -
run first-ctrl-c - vga '{ctrl-c}' -
run file-single-number ' 3 ' vga 'x' -
run file-bad-code ' 5             2.7 ' vga 'x' -
run file-text 'abc' vga 'x' -
run end-at-once "$vga_dat" vga 'E' -

count=$(find "$out" -type f | wc -l)
echo "run set: $(ls "$out" | wc -l) runs, $count files in $out"
[ $failures = 0 ]
