#!/usr/bin/env bash
# The README and the pages of docs/ as a new user follows them: in a fresh clone, scripts/run
# under Xvfb (it must build and open the window, which is then closed), then every ```sh block
# of README.md and docs/*.md run as written from the clone's folder, each from a clean clone
# (git reset and git clean: the build stays), so that each example prepares what it needs.
# Blocks marked ```bash are shown, not run. HOME is a scratch folder, so that an example
# installing into "$HOME/.local" stays inside the test.
#   tests/readme/run_examples.sh [REPOSITORY]      (default: the repository holding this script)
set -uo pipefail
# shellcheck source=../window/common.sh
. "$(dirname "$0")/../window/common.sh"
if [ "${1:-}" != --inside ]; then
  repository=${1:-$(cd "$(dirname "$0")/../.." && pwd)}
  require_tools git xvfb-run xdotool
  exec xvfb-run -a -s '-screen 0 1600x1200x24' bash "$0" --inside "$repository"
fi
repository=$2
make_work_folder

git clone --quiet "$repository" "$work/clone" || { echo "FAIL: git clone $repository"; exit 1; }
# Never on in another folder: the examples reset and clean the checkout they run in.
cd "$work/clone" || { echo "FAIL: cd $work/clone"; exit 1; }

echo "scripts/run:"
scripts/run >"$work/run.out" 2>&1 &
pid=$!
wid=$(timeout 1800 xdotool search --sync --name '^Ondrevi2$' | head -n 1)
if [ -z "$wid" ]; then
  fail "scripts/run opened no window"
  kill "$pid" 2>/dev/null
fi
kill -TERM "$pid" 2>/dev/null
wait "$pid"
status=$?
sed 's/^/  /' "$work/run.out"
[ "$status" -eq 0 ] || fail "scripts/run ended with status $status"
[ "$(wc -l <"$work/run.out")" -le 6 ] || fail "scripts/run printed $(wc -l <"$work/run.out") lines"
[ -x build/ondrevi2-headless ] || fail "scripts/run did not build build/ondrevi2-headless"
[ -z "$(git status --porcelain)" ] || fail "scripts/run left files git sees: $(git status --porcelain)"

# The ```sh blocks, one file each, named after their page and their place in it.
for page in README.md docs/*.md; do
  awk -v out="$work/example-$(basename "$page" .md)" '
    /^```sh$/ { n++; file = sprintf("%s-%02d.sh", out, n); inside = 1; next }
    /^```/ { inside = 0; next }
    inside { print > file }' "$page"
done
count=0
for example in "$work"/example-*.sh; do
  [ -f "$example" ] || { fail "README.md and docs/ have no sh examples"; break; }
  count=$((count + 1))
  name=$(basename "$example" .sh)
  name=${name#example-}
  git reset -q --hard && git clean -fdq
  mkdir -p "$work/home"
  if HOME=$work/home bash -euo pipefail "$example" >"$work/out" 2>&1; then
    echo "example $name ($(head -n 1 "$example" | cut -c1-70)...): ran"
  else
    fail "example $name failed: $(cat "$example") -- output: $(cat "$work/out")"
  fi
done
[ $failures -eq 0 ] && echo "PASS: scripts/run and $count examples" || echo "FAIL"
exit $((failures > 0))
