#!/usr/bin/env bash
# Every shell script of the checkout (a .sh file, or a file whose first line runs sh or bash)
# through `shellcheck -S warning`, sourced files followed as .shellcheckrc says: prints what it
# finds and exits 1 if it finds anything. A warning is fixed, not silenced: a disable only where
# the code is right, with its reason (`# shellcheck disable=SC2034 # for the caller`).
#   tests/lint/shellcheck.sh [ROOT]     (default: the checkout holding this script)
set -uo pipefail
# shellcheck source=common.sh
. "$(dirname "$0")/common.sh"
root=${1:-$(cd "$(dirname "$0")/../.." && pwd)}
require_tools git shellcheck
require_checkout "$root"

scripts=()
while IFS= read -r file; do
  if [[ $file == *.sh ]] ||
    head -n 1 "$root/$file" 2>/dev/null | grep -qaE '^#!.*[/ ](ba|da)?sh([[:space:]]|$)'; then
    scripts+=("$file")
  fi
done < <(lint_files "$root")
echo "shellcheck $(shellcheck --version | sed -n 's/^version: //p'): ${#scripts[@]} scripts"
[ ${#scripts[@]} -gt 0 ] || fail "no shell scripts found in $root"
if [ ${#scripts[@]} -gt 0 ] && ! (cd "$root" && shellcheck -S warning "${scripts[@]}"); then
  fail "shellcheck -S warning finds the warnings above; \`shellcheck -S warning FILE\` in $root" \
    "checks one file again"
fi
exit $((failures > 0))
