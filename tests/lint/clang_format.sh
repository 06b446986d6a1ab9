#!/usr/bin/env bash
# Every C++ file of src/, tests/, bench/, fuzz/ and tools/ laid out as .clang-format says, by the
# machine's own clang-format (CI's is Debian 12's, clang-format 14): prints each file that
# differs, how, and the command that fixes it; exits 1 if one does.
#   tests/lint/clang_format.sh [ROOT]     (default: the checkout holding this script)
set -uo pipefail
# shellcheck source=common.sh
. "$(dirname "$0")/common.sh"
root=${1:-$(cd "$(dirname "$0")/../.." && pwd)}
require_tools git clang-format diff
require_checkout "$root"
make_work_folder

mapfile -t files < <(lint_files "$root" \
  'src/*.cpp' 'src/*.h' 'tests/*.cpp' 'tests/*.h' 'bench/*.cpp' 'bench/*.h' \
  'fuzz/*.cpp' 'fuzz/*.h' 'tools/*.cpp' 'tools/*.h')
[ ${#files[@]} -gt 0 ] || fail "no C++ files found in $root"
for file in "${files[@]}"; do
  if ! clang-format --style=file "$root/$file" >"$work/formatted" 2>"$work/err"; then
    fail "$file: clang-format could not read it: $(cat "$work/err")"
  elif ! diff -u --label "$file" --label "$file as clang-format lays it out" \
    "$root/$file" "$work/formatted" >"$work/difference"; then
    fail "$file differs from .clang-format; \`clang-format -i $file\` in $root fixes it:"
    cat "$work/difference"
  fi
done
echo "$(clang-format --version): ${#files[@]} files, $failures differing"
exit $((failures > 0))
