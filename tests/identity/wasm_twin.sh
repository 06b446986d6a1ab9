#!/usr/bin/env bash
# The WebAssembly headless twin against the desktop build: the run set (without pictures, which
# the twin cannot write) under both, and every trace, screen text, video.dat, status and message
# must be the same byte for byte, with the same file modes; so must the reports of a few runs,
# whose fit and horizon the page's plot shows from the same code.
#
#   tests/identity/wasm_twin.sh DESKTOP_HEADLESS TWIN_JS OUTDIR
set -euo pipefail
[ $# -eq 3 ] || { echo "usage: $0 DESKTOP_HEADLESS TWIN_JS OUTDIR" >&2; exit 2; }
here=$(cd "$(dirname "$0")" && pwd)
desktop=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
twin=$(cd "$(dirname "$2")" && pwd)/$(basename "$2")
out=$3
rm -rf "$out/desktop" "$out/twin" "$out/desktop-reports" "$out/twin-reports"
mkdir -p "$out"

# Node 20 runs Emscripten 3.1.6's output only without its own fetch.
node_options=()
node --no-experimental-fetch -e '' 2>/dev/null && node_options+=(--no-experimental-fetch)

"$here/run_set.sh" --no-screenshots "$out/desktop" "$desktop" >/dev/null
"$here/run_set.sh" --no-screenshots "$out/twin" node "${node_options[@]}" "$twin" >/dev/null

# reports OUTDIR HEADLESS [ARG...]: the default run, a step doubled then halved, new parameters,
# and a run that blows up and starts again, each 3000 frames.
reports() {
  local dir=$1
  shift
  local keys=('{idle 0}' '{idle 49}2{idle 200}5' '{idle 100}N3{enter}{enter}{enter}{enter}{enter}'
              '{idle 100}2222222{idle 50}x{enter}{enter}{enter}{enter}.02{enter}')
  local i
  for i in "${!keys[@]}"; do
    mkdir -p "$dir/$i"
    printf ' 3             2.7 \r\n' >"$dir/$i/video.dat"
    (cd "$dir" && "$@" --workdir "$i" --keys "${keys[$i]}" --frames 3000 --report "$i.json" \
      2>"$i.txt")
  done
}
reports "$out/desktop-reports" "$desktop"
reports "$out/twin-reports" node "${node_options[@]}" "$twin"
modes() { (cd "$1" && find . -type f -printf '%p %m\n' | sort); }
if ! diff -r "$out/desktop" "$out/twin" || ! diff <(modes "$out/desktop") <(modes "$out/twin") ||
  ! diff -r "$out/desktop-reports" "$out/twin-reports"; then
  echo "the WebAssembly twin differs from the desktop build (outputs in $out)" >&2
  exit 1
fi
echo "WebAssembly twin: $(find "$out/twin" "$out/twin-reports" -type f | wc -l) files equal to the desktop build's"
