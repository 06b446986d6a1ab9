#!/usr/bin/env bash
# The page's JavaScript and its tests (web/, its vendored files and node_modules left out) through
# eslint's recommended rules and no-use-before-define (web/tests/eslint.config.mjs), by the eslint
# that web/tests/package-lock.json pins: prints what it finds and exits 1 if it finds anything.
# Skips (77) until `npm ci` in web/tests has installed it (scripts/test and scripts/web --test do).
#   tests/lint/eslint.sh [ROOT]     (default: the checkout holding this script)
set -uo pipefail
# shellcheck source=common.sh
. "$(dirname "$0")/common.sh"
here=$(cd "$(dirname "$0")" && pwd)
root=${1:-$(cd "$here/../.." && pwd)}
tests=$here/../../web/tests
require_tools git node
require_checkout "$root"
if [ ! -x "$tests/node_modules/.bin/eslint" ]; then
  echo "SKIP: eslint is not installed: \`npm ci\` in web/tests installs it"
  exit 77
fi

mapfile -t files < <(lint_files "$root" 'web/*.js' 'web/*.mjs' | sed -n 's|^web/||p')
echo "eslint $("$tests/node_modules/.bin/eslint" --version): ${#files[@]} files"
[ ${#files[@]} -gt 0 ] || fail "no JavaScript found in $root/web"
if [ ${#files[@]} -gt 0 ] && ! (cd "$root/web" &&
  "$tests/node_modules/.bin/eslint" --config "$tests/eslint.config.mjs" --no-warn-ignored \
    --max-warnings 0 -- "${files[@]}"); then
  fail "eslint finds the faults above; tests/lint/eslint.sh checks again"
fi
exit $((failures > 0))
