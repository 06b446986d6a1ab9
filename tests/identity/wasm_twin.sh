#!/usr/bin/env bash
# The WebAssembly headless twin against the desktop build: the run set (without pictures, which
# the twin cannot write) under both, and every trace, screen text, video.dat, status and message
# must be the same byte for byte, with the same file modes.
#
#   tests/identity/wasm_twin.sh DESKTOP_HEADLESS TWIN_JS OUTDIR
set -euo pipefail
[ $# -eq 3 ] || { echo "usage: $0 DESKTOP_HEADLESS TWIN_JS OUTDIR" >&2; exit 2; }
here=$(cd "$(dirname "$0")" && pwd)
desktop=$1
twin=$(cd "$(dirname "$2")" && pwd)/$(basename "$2")
out=$3
rm -rf "$out/desktop" "$out/twin"
mkdir -p "$out"

# Node 20 runs Emscripten 3.1.6's output only without its own fetch.
node_options=()
node --no-experimental-fetch -e '' 2>/dev/null && node_options+=(--no-experimental-fetch)

"$here/run_set.sh" --no-screenshots "$out/desktop" "$desktop" >/dev/null
"$here/run_set.sh" --no-screenshots "$out/twin" node "${node_options[@]}" "$twin" >/dev/null
modes() { (cd "$1" && find . -type f -printf '%p %m\n' | sort); }
if ! diff -r "$out/desktop" "$out/twin" || ! diff <(modes "$out/desktop") <(modes "$out/twin"); then
  echo "the WebAssembly twin differs from the desktop build (outputs in $out)" >&2
  exit 1
fi
echo "WebAssembly twin: $(find "$out/twin" -type f | wc -l) files equal to the desktop build's"
