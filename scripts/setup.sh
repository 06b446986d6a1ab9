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
# for the fault tests, and the Debian, desktop and AppStream tools for the package tests.
ondrevi2_test_packages=(
  libgtest-dev libgmock-dev libbenchmark-dev libgif-dev
  clang libclang-rt-dev
  xvfb xauth xdotool x11-apps x11-utils imagemagick openbox
  dpkg-dev file lintian desktop-file-utils appstream libglib2.0-bin librsvg2-bin man-db
  git time strace
)

# Both: what scripts/test (and scripts/web --test) install.
ondrevi2_packages=("${ondrevi2_run_packages[@]}" "${ondrevi2_test_packages[@]}")

# Installs whichever of the packages named (default: ondrevi2_packages) is missing, through sudo
# when not root. apt-get's own output is kept in a log, shown only when it fails.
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
  local sudo=()
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  local log
  log=$(mktemp)
  if ! { "${sudo[@]}" apt-get update -qq &&
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends \
      "${missing[@]}"; } >"$log" 2>&1; then
    cat "$log" >&2
    rm -f "$log"
    return 1
  fi
  rm -f "$log"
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
