# shellcheck shell=bash
# Sourced by scripts/run and scripts/test: installs the Debian packages a purpose needs, then
# configures with the CMake preset $ONDREVI2_PRESET (default release, see CMakePresets.json)
# and builds into that preset's folder (or $ONDREVI2_BUILD_DIR).
set -euo pipefail

ONDREVI2_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
ONDREVI2_PRESET=${ONDREVI2_PRESET:-release}
case $ONDREVI2_PRESET in
  release) ONDREVI2_BUILD_DIR=${ONDREVI2_BUILD_DIR:-$ONDREVI2_ROOT/build} ;;
  *) ONDREVI2_BUILD_DIR=${ONDREVI2_BUILD_DIR:-$ONDREVI2_ROOT/build-$ONDREVI2_PRESET} ;;
esac

# What the two programs need to build and run.
ondrevi2_run_packages=(
  cmake g++ make pkg-config
  libsdl2-dev libx11-dev libpng-dev zlib1g-dev
  console-setup-linux
)

# What the tests, the benchmarks and the fuzzers need besides: GoogleTest and Google Benchmark,
# giflib (the tests read recordings back and check the GIF encoder against it), clang for the
# fuzzers, an X server, a window manager and X tools for the window tests, strace
# for the fault tests, the Debian, desktop and AppStream tools for the package tests, and
# clang-format and shellcheck for the lint tests.
ondrevi2_test_packages=(
  libgtest-dev libgmock-dev libbenchmark-dev libgif-dev
  clang libclang-rt-dev
  xvfb xauth xdotool x11-apps x11-utils imagemagick openbox
  dpkg-dev file lintian desktop-file-utils appstream libglib2.0-bin librsvg2-bin man-db
  git time strace
  clang-format shellcheck
)

# Both: what scripts/test (and scripts/web --test) install.
ondrevi2_packages=("${ondrevi2_run_packages[@]}" "${ondrevi2_test_packages[@]}")

# How long another package installation (an updater at login, another apt-get) may hold the
# package system's lock before the scripts give up, and how often they look again, in seconds.
ondrevi2_lock_wait=600
ondrevi2_lock_retry=5

# Runs `$@` as root: through sudo when not root.
ondrevi2_as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

# The lock that apt-get's output in file $1 says another process holds, as "process 1234,
# unattended-upgr" or the lock's name; empty when apt-get failed for another reason.
ondrevi2_lock_holder() {
  sed -nE \
    -e 's/.*Could not get lock ([^ ]+)\. It is held by process ([0-9]+) \((.*)\).*/process \2, \3/p' \
    -e 's/.*Could not get lock ([^ ]+) - open \(11: Resource temporarily unavailable\).*/\1/p' \
    "$1" | head -n 1
}

# ondrevi2_lock_wait in words.
ondrevi2_lock_wait_words() {
  if [ $((ondrevi2_lock_wait % 60)) -eq 0 ]; then
    echo "$((ondrevi2_lock_wait / 60)) minutes"
  else
    echo "$ondrevi2_lock_wait s"
  fi
}

# Runs apt-get with `$@`, its output added to file $ONDREVI2_APT_LOG. While another installation
# holds a lock of the package system, says so once and tries again, for up to
# ondrevi2_lock_wait seconds; then gives up with status 2. (apt's DPkg::Lock::Timeout would
# wait for dpkg's lock only, not for the lock of the package lists that apt-get update takes.)
ondrevi2_apt_get() {
  local deadline=$((SECONDS + ondrevi2_lock_wait)) waiting='' attempt holder
  attempt=$(mktemp)
  while :; do
    if ondrevi2_as_root env DEBIAN_FRONTEND=noninteractive apt-get "$@" >"$attempt" 2>&1; then
      cat "$attempt" >>"$ONDREVI2_APT_LOG"
      rm -f "$attempt"
      return 0
    fi
    cat "$attempt" >>"$ONDREVI2_APT_LOG"
    holder=$(ondrevi2_lock_holder "$attempt")
    if [ -z "$holder" ]; then
      rm -f "$attempt"
      return 1
    fi
    # Said before any giving up: SECONDS counts whole seconds, so a first attempt that spans a
    # second's turn may already find a short deadline passed.
    if [ -z "$waiting" ]; then
      echo "Another package installation ($holder) holds the package system's lock: waiting" \
        "up to $(ondrevi2_lock_wait_words) for it to finish."
      waiting=yes
    fi
    if [ "$SECONDS" -ge "$deadline" ]; then
      rm -f "$attempt"
      echo "Another package installation ($holder) still holds the package system's lock after" \
        "$(ondrevi2_lock_wait_words); run $0 again once it has finished." >&2
      return 2
    fi
    sleep "$ondrevi2_lock_retry"
  done
}

# Installs whichever of the packages named (default: ondrevi2_packages) is missing, through sudo
# when not root. apt-get's own output is kept in a log, shown only when it fails for a reason
# other than another installation's lock.
ondrevi2_install_packages() {
  local wanted=("$@")
  [ ${#wanted[@]} -eq 0 ] && wanted=("${ondrevi2_packages[@]}")
  local missing=()
  local package
  for package in "${wanted[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$package")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing ${#missing[@]} Debian packages: ${missing[*]}"
  local status=0
  ONDREVI2_APT_LOG=$(mktemp)
  { ondrevi2_apt_get update -qq &&
    ondrevi2_apt_get install -y -qq --no-install-recommends "${missing[@]}"; } || status=$?
  [ $status -eq 1 ] && cat "$ONDREVI2_APT_LOG" >&2
  rm -f "$ONDREVI2_APT_LOG"
  return $status
}

# The page's npm packages, for its browser tests and its lint (web/tests/package-lock.json): npm
# ci whenever the lock file is newer than what node_modules holds. Debian's node and npm where
# no npm is on the PATH (a node from elsewhere, NodeSource's, brings its own npm, which Debian's
# conflicts with).
ondrevi2_install_page_packages() {
  command -v npm >/dev/null || ondrevi2_install_packages nodejs npm
  local tests=$ONDREVI2_ROOT/web/tests
  if [ ! -f "$tests/node_modules/.package-lock.json" ] ||
    [ "$tests/package-lock.json" -nt "$tests/node_modules/.package-lock.json" ]; then
    (cd "$tests" && npm ci --no-audit --no-fund --loglevel=error)
  fi
}

# Configures the build folder with the preset and `$@` as further options.
ondrevi2_configure() {
  local options=()
  [ -n "${CI:-}" ] && options+=(-DONDREVI2_WERROR=ON)
  (cd "$ONDREVI2_ROOT" && cmake --preset "$ONDREVI2_PRESET" -B "$ONDREVI2_BUILD_DIR" \
    "${options[@]}" "$@" >/dev/null)
}

# Everything: the programs, the tests and the benchmarks.
ondrevi2_build() {
  ondrevi2_configure -DONDREVI2_BUILD_TESTS=ON -DONDREVI2_BUILD_BENCHMARKS=ON "$@"
  cmake --build "$ONDREVI2_BUILD_DIR" -j "$(nproc)"
}

# The programs only (and their manual pages, so that `cmake --install` can follow), saying
# what it does in a few lines: make's progress is folded into one line of percentages; anything
# else the build prints (a warning, an error) is shown in full. A first configure leaves the
# tests and benchmarks out; a folder scripts/test set up keeps them.
ondrevi2_build_programs() {
  local relative=${ONDREVI2_BUILD_DIR#"$ONDREVI2_ROOT"/}
  echo "Configuring the $ONDREVI2_PRESET build in $relative/"
  if [ -f "$ONDREVI2_BUILD_DIR/CMakeCache.txt" ]; then
    ondrevi2_configure
  else
    ondrevi2_configure -DONDREVI2_BUILD_TESTS=OFF -DONDREVI2_BUILD_BENCHMARKS=OFF
  fi
  local start=$SECONDS
  printf 'Building ondrevi2, ondrevi2-headless and ondrevi2-map on %s cores:' "$(nproc)"
  cmake --build "$ONDREVI2_BUILD_DIR" -j "$(nproc)" --target ondrevi2 ondrevi2-headless \
    ondrevi2-map ondrevi2_documents 2>&1 |
    awk '
      /^\[ *[0-9]+%\] / {
        percent = $0; sub(/^\[ */, "", percent); sub(/%.*/, "", percent); percent += 0
        if (percent >= mark) {
          printf " %d%%", percent; fflush(); line = 1
          while (mark <= percent) mark += 10
        }
        next
      }
      /^(Consolidate compiler generated dependencies|Scanning dependencies of target)/ { next }
      /^g?make(\[[0-9]+\])?: (Entering|Leaving) directory/ { next }
      { if (line) { printf "\n"; line = 0 } print; fflush() }
      END { if (line) printf "\n" }'
  local status=${PIPESTATUS[0]}
  [ "$status" -eq 0 ] || return "$status"
  echo "Built $relative/ondrevi2, $relative/ondrevi2-headless and $relative/ondrevi2-map in $((SECONDS - start)) s."
}
