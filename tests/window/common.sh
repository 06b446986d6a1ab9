# shellcheck shell=bash
# Sourced by the window tests (and the tests that start the window): support/common.sh, and the
# one way they run under Xvfb.
#
# A window test is a script in two halves. Called as ctest calls it, the outer half checks its
# tools, makes the scratch folder `work` and runs the script again as `SCRIPT --inside ARG...`
# for each screen it tries (run_inside_xvfb) and, where it asks, with no display at all
# (run_inside_without_display); then finish_runs says PASS or FAIL. The inner half reads ARG...
# from $2 on and exits 0, or 1 after a fault.
# shellcheck source=../support/common.sh
. "$(dirname "${BASH_SOURCE[0]}")/../support/common.sh"

inside_failed=0

# run_inside_xvfb SCREEN ARG...: the inner half under a fresh Xvfb on a free display number, its
# one screen SCREEN (WIDTHxHEIGHT) in 24-bit colour.
run_inside_xvfb() {
  local screen=$1
  shift
  xvfb-run -a -s "-screen 0 ${screen}x24" bash "$0" --inside "$@" || inside_failed=1
}

# run_inside_without_display ARG...: the inner half with no X or Wayland display named.
run_inside_without_display() {
  env -u DISPLAY -u WAYLAND_DISPLAY bash "$0" --inside "$@" || inside_failed=1
}

# Prints PASS or FAIL and exits 0 or 1: FAIL when an inner half failed or the outer half called
# fail.
finish_runs() {
  if [ $inside_failed -eq 0 ] && [ $failures -eq 0 ]; then
    echo "PASS"
    exit 0
  fi
  echo "FAIL"
  exit 1
}

# start_program FOLDER [ARG...]: starts $program with ARG... in FOLDER, its output in
# $work/out and $work/err, and finds its window: sets `pid` and `wid`; returns 1 (a fault) when
# no window named Ondrevi2 (or "Ondrevi2 - ...", as a replay's is at once) comes within 15 s.
start_program() {
  local folder=$1
  shift
  (cd "$folder" && exec "${program:?}" "$@") >"$work/out" 2>"$work/err" &
  # shellcheck disable=SC2034 # pid: for the test that called, with wid
  pid=$!
  wid=$(timeout 15 xdotool search --sync --name '^Ondrevi2( - .*)?$' | head -n 1)
  [ -n "$wid" ] || { fail "no window named Ondrevi2: $(cat "$work/err")"; return 1; }
}

# await_line FILE LINE [TENTHS]: waits up to TENTHS tenths of a second (default 100) for LINE to
# stand as a whole line in FILE.
await_line() {
  local i
  for ((i = 0; i < ${3:-100}; i++)); do
    grep -qxF -- "$2" "$1" && return 0
    sleep 0.1
  done
  return 1
}

# await_title TITLE: waits up to 5 s for the window `wid` to be titled TITLE; a fault when it
# is not.
await_title() {
  local i title
  for ((i = 0; i < 50; i++)); do
    title=$(xdotool getwindowname "$wid")
    [ "$title" = "$1" ] && return 0
    sleep 0.1
  done
  fail "the title is \"$title\", not \"$1\""
}

# await_file FILE [TENTHS]: waits up to TENTHS tenths of a second (default 100) for FILE to be
# there and not empty.
await_file() {
  local i
  for ((i = 0; i < ${2:-100}; i++)); do
    [ -s "$1" ] && return 0
    sleep 0.1
  done
  return 1
}

# await_end PID [TENTHS]: waits up to TENTHS tenths of a second (default 100) for process PID, a
# child of this shell, to end, killing it if it has not; sets `end_status` to its exit status.
# Returns 1 if it had to be killed.
await_end() {
  local i killed=0
  for ((i = 0; i < ${2:-100}; i++)); do
    kill -0 "$1" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$1" 2>/dev/null; then
    kill -KILL "$1"
    killed=1
  fi
  wait "$1"
  # shellcheck disable=SC2034 # end_status: for the test that called
  end_status=$?
  return $killed
}
