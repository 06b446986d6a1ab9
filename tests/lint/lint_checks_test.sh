#!/usr/bin/env bash
# The lint checks on a small scratch checkout with the repository's .clang-format and
# .shellcheckrc: each case adds files to a clean tree and expects the check's status and, on a
# fault, the file it names and the command it offers.
#   tests/lint/lint_checks_test.sh
set -uo pipefail
# shellcheck source=common.sh
. "$(dirname "$0")/common.sh"
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
require_tools git clang-format shellcheck diff
make_work_folder

# A clean checkout: a C++ file laid out right, a script using a variable of a file it sources
# (a warning unless the source is followed).
clean_tree() {
  local tree=$work/tree
  rm -rf "$tree" && mkdir -p "$tree/src" "$tree/tests/sub"
  cp "$root/.clang-format" "$root/.shellcheckrc" "$tree/"
  printf 'int Answer() {\n  return 42;\n}\n' >"$tree/src/good.cpp"
  printf '# shellcheck shell=bash\ngreeting=hello\nshout() { echo "$greeting!"; }\n' \
    >"$tree/tests/sub/lib.sh"
  printf '#!/bin/sh\n# shellcheck source=lib.sh\n. "$(dirname "$0")/lib.sh"\necho "$greeting"\n' \
    >"$tree/tests/sub/main.sh"
  mkdir -p "$tree/web/page"
  printf 'export function twice(x) {\n  return 2 * x;\n}\n' >"$tree/web/page/good.js"
  printf 'ignored.cpp\nnode_modules/\n' >"$tree/.gitignore"
  git -C "$tree" init -q && git -C "$tree" add -A &&
    git -C "$tree" -c user.name=t -c user.email=t@t commit -qm clean
}

# check_case NAME CHECK FILE CONTENT ADD STATUS EXPECTED: in a clean tree, FILE holding CONTENT
# (added to git when ADD is yes), then CHECK (clang_format, shellcheck or eslint) must exit STATUS and,
# when EXPECTED is not empty, print it.
check_case() {
  local name=$1 check=$2 file=$3 content=$4 add=$5 status=$6 expected=$7
  clean_tree
  if [ -n "$file" ]; then
    mkdir -p "$(dirname "$work/tree/$file")"
    printf '%b' "$content" >"$work/tree/$file"
    [ "$add" = yes ] && git -C "$work/tree" add -- "$file"
  fi
  bash "$here/$check.sh" "$work/tree" >"$work/out" 2>&1
  local code=$?
  [ $code -eq "$status" ] || fail "$name: status $code, expected $status: $(cat "$work/out")"
  [ -z "$expected" ] || grep -qF -- "$expected" "$work/out" ||
    fail "$name: no \"$expected\" in: $(cat "$work/out")"
}

bad_cpp='int  Answer( ){return 42;}\n'
check_case "clean C++" clang_format "" "" no 0 "1 files, 0 differing"
check_case "misformatted C++" clang_format src/bad.cpp "$bad_cpp" yes 1 \
  "src/bad.cpp differs from .clang-format; \`clang-format -i src/bad.cpp\`"
check_case "misformatted header" clang_format tests/deep/bad.h "$bad_cpp" yes 1 "tests/deep/bad.h"
check_case "new file not yet added" clang_format fuzz/new.cpp "$bad_cpp" no 1 "fuzz/new.cpp"
check_case "ignored file" clang_format src/ignored.cpp "$bad_cpp" no 0 ""
check_case "outside the C++ folders" clang_format web/bad.cpp "$bad_cpp" yes 0 ""
check_case "unreadable style" clang_format .clang-format "BasedOnStyle: Nonsense\n" yes 1 \
  "could not read it"
check_case "clean scripts" shellcheck "" "" no 0 "2 scripts"
check_case "warning in a .sh" shellcheck bench/bad.sh 'cd /tmp\nunused=1\n' yes 1 "SC2034"
check_case "warning behind a shebang" shellcheck scripts/bad '#!/usr/bin/env bash\ncd /tmp\n' yes 1 \
  "In scripts/bad line 2"
check_case "new script not yet added" shellcheck .ci/run '#!/bin/bash\nunused=1\n' no 1 ".ci/run"
check_case "not a script" shellcheck tools/notes.txt 'cd /tmp\nunused=1\n' yes 0 "2 scripts"
check_case "justified disable" shellcheck tests/ok.sh \
  '#!/bin/bash\n# shellcheck disable=SC2034 # read by the caller\nunused=1\n' yes 0 "3 scripts"

# eslint runs where web/tests has it installed (npm ci).
if [ -x "$root/web/tests/node_modules/.bin/eslint" ]; then
  check_case "clean JavaScript" eslint "" "" no 0 "1 files"
  check_case "use before definition" eslint web/page/bad.js \
    'export const a = b;\nconst b = 1;\n' yes 1 "'b' was used before it was defined"
  check_case "unused name in a test" eslint web/tests/bad.js "const unused = 1;\n" no 1 \
    "'unused' is assigned a value but never used"
  check_case "a module's syntax in a page module" eslint web/i18n/x.js \
    "import {twice} from '../page/good.js';\nexport const four = twice(2);\n" yes 0 "2 files"
  check_case "vendored" eslint web/vendor/lib.js "const unused = x;\n" yes 0 ""
  check_case "installed packages" eslint web/tests/node_modules/p/i.js "const unused = x;\n" no 0 \
    "1 files"
else
  echo "eslint cases left out: \`npm ci\` in web/tests installs eslint"
fi

echo "lint checks: $failures failures"
exit $((failures > 0))
