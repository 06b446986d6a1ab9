# shellcheck shell=bash
# Sourced by the lint checks: support/common.sh, and the files of the checkout a check reads.
# shellcheck source=../support/common.sh
. "$(dirname "${BASH_SOURCE[0]}")/../support/common.sh"

# Exits 77 (skip) unless $1 is a git checkout, whose files lint_files can list.
require_checkout() {
  if ! git -C "$1" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    echo "SKIP: $1 is not a git checkout"
    exit 77
  fi
}

# lint_files ROOT [PATHSPEC...]: the files of the checkout ROOT that git tracks or would track
# (new files not yet added, ignored ones left out) and that exist, matching PATHSPEC (git's: `*`
# crosses folders), relative to ROOT, one a line.
lint_files() {
  local root=$1
  shift
  local file
  git -C "$root" ls-files -z --cached --others --exclude-standard -- "$@" | sort -zu |
    while IFS= read -r -d '' file; do
      [ -f "$root/$file" ] && printf '%s\n' "$file"
    done
}
