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

# Runs script $1 again under a fresh Xvfb as `$1 --inside PROGRAM... WORK` (each program given
# by its full path, WORK a scratch folder), prints PASS or FAIL and exits with its status; skips
# (77) when xvfb-run or xdotool is missing.
rerun_under_xvfb() {
  local script=$1 program programs=()
  shift
  require_tools xvfb-run xdotool
  make_work_folder
  for program in "$@"; do programs+=("$(realpath "$program")"); done
  xvfb-run -a -s '-screen 0 1600x1200x24' bash "$script" --inside "${programs[@]}" "$work"
  local status=$?
  [ $status -eq 0 ] && echo "PASS" || echo "FAIL"
  exit $status
}
