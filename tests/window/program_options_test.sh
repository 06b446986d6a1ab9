#!/usr/bin/env bash
# The window program's command line: --help, -h and --version print and exit 0 without
# opening a window (with a display and without one); any other argument is a usage error
# with status 2, reported before any window opens; a replay whose folder cannot be made is
# status 1.
#   program_options_test.sh ONDREVI2 VERSION
# Exits 77 (skip) only when xvfb-run or xdotool is missing.
set -uo pipefail
# shellcheck source=common.sh
. "$(dirname "$0")/common.sh"

if [ "${1:-}" != --inside ]; then
  require_tools xvfb-run xdotool
  make_work_folder
  run_inside_xvfb 1280x1024 "$(realpath "$1")" "$2" "$work" display
  run_inside_without_display "$(realpath "$1")" "$2" "$work" "no display"
  finish_runs
fi

program=$2
version=$3
work=$4
where=$5

# case EXPECTED_STATUS EXPECTED_STDOUT_FIRST_LINE EXPECTED_STDERR ARGS...
case_() {
  local status=$1 first=$2 err=$3
  shift 3
  (cd "$work" && exec timeout 10 "$program" "$@") >"$work/out" 2>"$work/err" </dev/null
  local code=$?
  local name="$where: ondrevi2 $*"
  [ $code -eq "$status" ] || fail "$name: status $code, expected $status"
  [ "$(head -n 1 "$work/out")" = "$first" ] || fail "$name: printed '$(head -n 1 "$work/out")'"
  [ "$(cat "$work/err")" = "$err" ] || fail "$name: said '$(cat "$work/err")'"
  [ -e "$work/video.dat" ] && fail "$name: the program ran (video.dat written)"
  echo "$name: status $code, $(head -n 1 "$work/out")$(head -n 1 "$work/err")"
}

try="Try 'ondrevi2 --help'."
case_ 0 "Usage: ondrevi2 [--run LINK-OR-FILE | --help | --version]" "" --help
case_ 0 "Usage: ondrevi2 [--run LINK-OR-FILE | --help | --version]" "" -h
case_ 0 "Usage: ondrevi2 [--run LINK-OR-FILE | --help | --version]" "" --version --help
case_ 0 "ondrevi2 $version" "" --version
case_ 0 "ondrevi2 $version" "" extra --version
case_ 2 "" "ondrevi2: unknown option --bogus
$try" --bogus
case_ 2 "" "ondrevi2: unknown option --help=yes
$try" --help=yes
case_ 2 "" "ondrevi2: unexpected argument \"lesson\"
$try" lesson
case_ 2 "" "ondrevi2: unknown option -x
$try" -x lesson
case_ 2 "" "ondrevi2: option --run needs a value
$try" --run
case_ 2 "" "ondrevi2: option --run given more than once
$try" --run a --run=b
case_ 2 "" "ondrevi2: --run: unknown adapter \"mda\" (vga, ega, cga, hercules or none)
$try" --run '#run=mda,2.7,P,aa59a4a4'
case_ 2 "" "ondrevi2: --run: \"lesson.txt\" is neither a link to a run nor a file that can be read
$try" --run lesson.txt
# A replay whose folder cannot be made is no usage error: status 1 and the reason, as headless.
(cd "$work" && TMPDIR=/dev/null exec timeout 10 "$program" --run '#run=vga,2.7,P,0a437feb') \
  >"$work/out" 2>"$work/err" </dev/null
code=$?
[ $code -eq 1 ] || fail "$where: a replay folder that cannot be made: status $code"
[ "$(cat "$work/err")" = "ondrevi2: cannot make a folder for the run's video.dat: Not a directory" ] ||
  fail "$where: a replay folder that cannot be made: said '$(cat "$work/err")'"
# The usage says what the program is and where video.dat goes.
"$program" --help | grep -q 'video.dat in the current folder' || fail "$where: the usage does not say where video.dat goes"
if [ "$where" = display ]; then
  [ -z "$(xdotool search --name '^Ondrevi2$' 2>/dev/null)" ] || fail "a window was opened"
fi
exit $((failures > 0))
