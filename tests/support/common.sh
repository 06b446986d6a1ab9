# shellcheck shell=bash
# Sourced by the tests written in shell: the skip when a tool is missing, a scratch folder,
# failures counted so that a test reports every fault it finds before it fails, and the
# video.dat they start from.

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

# The video.dat of a VGA display with the calibration's default, as a first run writes it.
vga_dat=$' 3             2.7 \r\n'

# Whether file $1 holds exactly that.
holds_vga_dat() {
  printf '%s' "$vga_dat" | cmp -s - "$1"
}
