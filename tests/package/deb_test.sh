#!/usr/bin/env bash
# The Debian package as `cpack -G DEB` builds it: dependencies found by dpkg-shlibdeps, no
# lintian errors, the expected files, and the packaged programs run from a copy extracted with
# dpkg -x, giving the same run as the build's ondrevi2-headless.
#   deb_test.sh BUILD_DIR VERSION
# Exits 77 (skip) only when a tool is missing.
set -uo pipefail
# shellcheck source=common.sh
. "$(dirname "$0")/common.sh"

build=$(realpath "$1")
version=$2
require_tools cpack dpkg-deb dpkg-shlibdeps lintian desktop-file-validate appstreamcli man \
  /usr/bin/identify
make_work_folder

(cd "$build" && cpack -G DEB -B "$work/deb") >"$work/cpack.log" 2>&1 ||
  { fail "cpack: $(cat "$work/cpack.log")"; echo FAIL; exit 1; }
deb=$work/deb/ondrevi2_${version}_$(dpkg --print-architecture).deb
[ -f "$deb" ] || { fail "no $deb: $(ls "$work/deb")"; echo FAIL; exit 1; }

lintian --fail-on error "$deb" >"$work/lintian" 2>&1 || fail "lintian: $(grep -v 'root privileges' "$work/lintian")"
echo "lintian: $(grep -c '^[EW]:' "$work/lintian") errors and warnings"

[ "$(dpkg-deb -f "$deb" Package)" = ondrevi2 ] || fail "the package is called $(dpkg-deb -f "$deb" Package)"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "the package's version is $(dpkg-deb -f "$deb" Version)"
depends=$(dpkg-deb -f "$deb" Depends)
for library in libc6 libstdc++6 libsdl2-2.0-0 libpng16-16 libx11-6; do
  [[ ", $depends," == *", $library "* || ", $depends," == *", $library,"* ]] ||
    fail "Depends lacks $library: $depends"
done
echo "Depends: $depends"

dpkg -x "$deb" "$work/root"
check_tree "$work/root/usr" "$version" "dpkg -x"

# The packaged (stripped) headless program runs a first run exactly as the build's does.
for which in packaged built; do
  program=$build/ondrevi2-headless
  [ $which = packaged ] && program=$work/root/usr/bin/ondrevi2-headless
  mkdir -p "$work/$which/fresh"
  (cd "$work/$which" && "$program" --workdir fresh --keys '{enter}{enter}{idle 100}T' \
    --frames 300 --trace run.csv --screenshot run.png --text run.txt 2>stop.txt) ||
    fail "$which ondrevi2-headless: status $?"
done
for file in run.csv run.png run.txt stop.txt fresh/video.dat; do
  cmp -s "$work/packaged/$file" "$work/built/$file" ||
    fail "the packaged ondrevi2-headless wrote a different $file"
done
echo "the packaged ondrevi2-headless: $(wc -l <"$work/packaged/run.csv") trace lines, the same outputs as the build's"
[ $failures -eq 0 ] && echo "PASS" || echo "FAIL"
exit $((failures > 0))
