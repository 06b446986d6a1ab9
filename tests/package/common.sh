# shellcheck shell=bash
# Sourced by the package tests: checks of an installed tree (a scratch prefix or a package
# extracted with dpkg -x) that both make. Uses fail() and `work` from support/common.sh, which the
# window tests' common.sh brings with the runs under Xvfb.
# shellcheck source=../window/common.sh
. "$(dirname "${BASH_SOURCE[0]}")/../window/common.sh"

expected_files=$(dirname "${BASH_SOURCE[0]}")/installed_files.txt

# check_tree PREFIX VERSION NAME: exactly the expected files, each checked as a user or a
# desktop would read it, and both programs running from there.
check_tree() {
  local prefix=$1 version=$2 name=$3
  local listed
  listed=$(cd "$prefix" && find . -type f | sed 's|^\./||' | sort)
  [ "$listed" = "$(sort "$expected_files")" ] ||
    fail "$name: files differ from installed_files.txt: $(diff <(echo "$listed") <(sort "$expected_files") | tr '\n' ' ')"

  [ "$("$prefix/bin/ondrevi2" --version)" = "ondrevi2 $version" ] ||
    fail "$name: ondrevi2 --version says '$("$prefix/bin/ondrevi2" --version 2>&1)'"
  [ "$("$prefix/bin/ondrevi2-headless" --version)" = "ondrevi2-headless $version" ] ||
    fail "$name: ondrevi2-headless --version says '$("$prefix/bin/ondrevi2-headless" --version 2>&1)'"

  [ "$("$prefix/bin/ondrevi2-map" --version)" = "ondrevi2-map $version" ] ||
    fail "$name: ondrevi2-map --version says '$("$prefix/bin/ondrevi2-map" --version 2>&1)'"
  (cd "$work" && "$prefix/bin/ondrevi2-map" --x angle1:-1:1:4 --y angle2:-1:1:4 --csv map.csv \
    2>/dev/null) || fail "$name: ondrevi2-map failed"
  [ "$(wc -l <"$work/map.csv")" = 17 ] || fail "$name: ondrevi2-map wrote $(wc -l <"$work/map.csv") lines"
  rm -f "$work/map.csv"

  # The package's licence notes give the terms of LICENSE, word for word.
  local licence
  licence=$(sed -n '/^License: Expat$/,/^$/{/^ /p}' "$prefix/share/doc/ondrevi2/copyright" |
    sed 's/^ //; s/^\.$//')
  [ "$licence" = "$(sed -n '/^Permission/,$p' "$(dirname "${BASH_SOURCE[0]}")/../../LICENSE")" ] ||
    fail "$name: the copyright file's licence is not that of LICENSE"
  grep -q '<project_license>MIT</project_license>' \
    "$prefix/share/metainfo/org.ondrevi2.Ondrevi2.metainfo.xml" ||
    fail "$name: the metainfo names no MIT project licence"

  local app=org.ondrevi2.Ondrevi2
  desktop-file-validate "$prefix/share/applications/$app.desktop" >"$work/validate" 2>&1 ||
    fail "$name: desktop-file-validate: $(cat "$work/validate")"
  appstreamcli validate --no-net "$prefix/share/metainfo/$app.metainfo.xml" >"$work/validate" 2>&1 ||
    fail "$name: appstreamcli validate: $(cat "$work/validate")"
  grep -q "<release version=\"$version\"" "$prefix/share/metainfo/$app.metainfo.xml" ||
    fail "$name: the metainfo has no release $version"
  local page
  for page in ondrevi2 ondrevi2-headless ondrevi2-map; do
    LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$prefix/share/man/man1/$page.1.gz" \
      >"$work/man" 2>"$work/man.err" || fail "$name: man $page failed"
    [ -s "$work/man.err" ] && fail "$name: man $page warns: $(cat "$work/man.err")"
    grep -q "Ondrevi2 $version" "$work/man" || fail "$name: man $page does not give version $version"
  done
  local size
  for size in 16 22 24 32 48 64 128 256; do
    [ "$(/usr/bin/identify -format '%wx%h' "$prefix/share/icons/hicolor/${size}x$size/apps/$app.png")" = "${size}x$size" ] ||
      fail "$name: the ${size}x$size icon is not that size"
  done
  echo "$name: $(wc -l <"$expected_files") files as expected, versions $version, desktop entry, metainfo, manual pages and icons valid"
}
