# Sourced by scripts/run and scripts/test: installs the Debian packages the build and the tests
# need, then configures with the CMake preset $ONDREVI2_PRESET (default release, see
# CMakePresets.json) and builds into that preset's folder (or $ONDREVI2_BUILD_DIR).
set -euo pipefail

ONDREVI2_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
ONDREVI2_PRESET=${ONDREVI2_PRESET:-release}
case $ONDREVI2_PRESET in
  release) ONDREVI2_BUILD_DIR=${ONDREVI2_BUILD_DIR:-$ONDREVI2_ROOT/build} ;;
  *) ONDREVI2_BUILD_DIR=${ONDREVI2_BUILD_DIR:-$ONDREVI2_ROOT/build-$ONDREVI2_PRESET} ;;
esac

ondrevi2_packages=(
  cmake g++ make pkg-config
  libsdl2-dev libx11-dev libpng-dev libgif-dev zlib1g-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-dev
  console-setup-linux
  xvfb xauth xdotool x11-apps imagemagick
  time strace
)

# Installs those of the given packages (default: ondrevi2_packages) that are missing.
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
  echo "Installing: ${missing[*]}"
  local sudo=()
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends \
    "${missing[@]}"
}

ondrevi2_build() {
  local options=()
  [ -n "${CI:-}" ] && options+=(-DONDREVI2_WERROR=ON)
  (cd "$ONDREVI2_ROOT" && cmake --preset "$ONDREVI2_PRESET" -B "$ONDREVI2_BUILD_DIR" \
    "${options[@]}" "$@" >/dev/null)
  cmake --build "$ONDREVI2_BUILD_DIR" -j "$(nproc)"
}
