# Sourced by the window tests: the skip when a tool is missing, a scratch folder, and failures
# counted so that a test reports every fault it finds before it fails.

# Exits 77 (skip) unless every tool named is installed.
require_tools() {
  local tool
  for tool in "$@"; do
    if ! command -v "$tool" >/dev/null 2>&1; then
      echo "SKIP: $tool is not installed"
      exit 77
    fi
  done
}

# Sets `work` to a scratch folder removed when the script exits.
make_work_folder() {
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
}

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}
