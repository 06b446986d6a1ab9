#!/usr/bin/env bash
# Every write of ondrevi2-headless (video.dat, --screenshot, --text, --trace, --record) made to
# fail at each system call that can fail: creating the file, a write, fsync, close, rename and
# the folder's fsync after it.
# strace fails the one call (found by a first, clean run under strace) with an error number;
# each case checks the status and message (or, for video.dat, the program's own report), that
# the earlier file is intact (or that there is none) and that no temporary file is left. Then a
# process killed just before its rename: the next run removes the temporary it left.
#   write_faults.sh HEADLESS
# Exits 77 (skip) when strace is missing or may not trace here.
set -uo pipefail
# shellcheck source=../support/common.sh
. "$(dirname "$0")/../support/common.sh"

headless=$(realpath "$1")
require_tools strace
if ! strace -qq -o /dev/null true 2>/dev/null; then
  echo "SKIP: strace cannot trace processes here (ptrace is not permitted)"
  exit 77
fi
# LeakSanitizer cannot run under a tracer.
export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0
make_work_folder

passed=0

# Sets `args` to the arguments of a run of write path $1, from a folder holding dat/ (the work
# folder).
args_for() {
  case $1 in
    video.dat) args=(--workdir dat --keys '{enter}{enter}' --frames 3 --text screen.txt) ;;
    shot.png) args=(--workdir dat --frames 3 --screenshot shot.png) ;;
    screen.txt) args=(--workdir dat --frames 3 --text screen.txt) ;;
    trace.csv) args=(--workdir dat --frames 3 --trace trace.csv) ;;
    record.gif) args=(--workdir dat --frames 3 --record record.gif) ;;
  esac
}

# A fresh folder for write path $1: for video.dat a first run's empty dat/, for an output a
# stored video.dat and an earlier file in the output's place.
prepare() {
  rm -rf "$work/run" && mkdir -p "$work/run/dat"
  if [ "$1" != video.dat ]; then
    printf '%s' "$vga_dat" >"$work/run/dat/video.dat"
    printf 'earlier %s' "$1" >"$work/run/$1"
  fi
}

# Runs write path $1 with the strace options that follow; status in $status, stderr in
# $work/err.
run_traced() {
  local path=$1
  shift
  args_for "$path"
  # The braces take the shell's own note of a run killed on purpose.
  { (cd "$work/run" && strace -qq -y -o "$work/strace.log" "$@" "$headless" "${args[@]}") \
    >/dev/null 2>"$work/err" </dev/null; } 2>/dev/null
  status=$?
}

# The system call of group $1 (comma-separated names) that first touches the temporary of
# write path $2 in the log, as "NAME ORDINAL": its name and its number among calls of that name.
find_call() {
  awk -v names="$1" -v pattern="/.$2." -v relative="\".$2." '
    BEGIN { split(names, list, ","); for (i in list) wanted[list[i]] = 1 }
    { name = substr($0, 1, index($0, "(") - 1) }
    name in wanted {
      count[name]++
      if (index($0, pattern) || index($0, relative)) { print name, count[name]; exit }
    }' "$3"
}

temporaries_left() {
  find "$work/run" -name '.*.??????' -type f | sed "s|$work/run/||"
}

# check_output PATH REASON [in_place]: the output failed as it must at the call $injected
# names; with in_place the new file holds its name (else the earlier one does).
check_output() {
  local path=$1 reason=$2 in_place=${3:-} what="$1, $injected"
  local message="ondrevi2-headless: cannot write $path: $reason"
  local expected="frame limit
$message"
  # A trace or a recording that cannot be made stops the run before it starts.
  case $path in trace.csv | record.gif) [ "${injected%% *}" = openat ] && expected=$message ;; esac
  [ $status -eq 1 ] || fail "$what: status $status, expected 1"
  [ "$(cat "$work/err")" = "$expected" ] || fail "$what: stderr '$(cat "$work/err")'"
  if [ -n "$in_place" ]; then
    [ -s "$work/run/$path" ] && ! printf 'earlier %s' "$path" | cmp -s - "$work/run/$path" ||
      fail "$what: the new file is not in place"
  else
    [ "$(cat "$work/run/$path")" = "earlier $path" ] || fail "$what: the earlier file was changed"
  fi
}

# check_video_dat CODE MESSAGE [in_place]: the first run's write failed as it must at the call
# $injected names: with a code it stops with the set-up's report, without one the program goes
# on without the file; with in_place the complete file holds its name (else there is none).
check_video_dat() {
  local code=$1 message=$2 in_place=${3:-} what="video.dat, $injected"
  [ $status -eq 0 ] || fail "$what: status $status: $(cat "$work/err")"
  if [ -n "$code" ]; then
    grep -q "^Unrecoverable error = $code *$" "$work/run/screen.txt" &&
      grep -A1 "^Unrecoverable error = $code *$" "$work/run/screen.txt" | tail -n 1 |
      grep -q "^$message in module SETUP *$" ||
      fail "$what: no report of error $code ($message) on the screen, which begins" \
        "$(grep -v '^ *$' "$work/run/screen.txt" | head -n 2 | tr -s ' ' | tr '\n' '|')"
  else
    grep -q Separation "$work/run/screen.txt" || fail "$what: the program did not go on"
  fi
  if [ -n "$in_place" ]; then
    holds_vga_dat "$work/run/dat/video.dat" ||
      fail "$what: video.dat holds '$(cat "$work/run/dat/video.dat")'"
  else
    [ ! -e "$work/run/dat/video.dat" ] || fail "$what: video.dat was written"
  fi
}

# The folder write path $1 goes to, as strace -y names it.
folder_of() {
  local folder
  folder=$(realpath "$work/run")
  [ "$1" = video.dat ] && folder=$folder/dat
  echo "$folder"
}

# The fsync of write path $1's folder (after the rename) in log $2, as "fsync ORDINAL".
find_folder_sync() {
  awk -v folder="<$(folder_of "$1")>)" '
    /^fsync\(/ { count++; if (index($0, folder)) { print "fsync", count; exit } }' "$2"
}

# inject PATH CALL_GROUP ERRNO: fails the call of CALL_GROUP on PATH's temporary with ERRNO
# (CALL_GROUP "folder fsync": the fsync of its folder); leaves the outcome for the checks.
inject() {
  local path=$1 group=$2 errno=$3
  prepare "$path"
  run_traced "$path" -e trace=openat,write,fsync,close,rename,renameat,renameat2
  local call target=".$path." where="on its temporary"
  if [ "$group" = "folder fsync" ]; then
    call=$(find_folder_sync "$path" "$work/strace.log")
    target="<$(folder_of "$path")>)"
    where="after the rename"
  else
    call=$(find_call "$group" "$path" "$work/strace.log")
  fi
  if [ -z "$call" ]; then
    fail "$path: no $group call $where in a clean run"
    return 1
  fi
  set -- $call
  prepare "$path"
  run_traced "$path" -e trace="$1" -e inject="$1:error=$errno:when=$2"
  if ! grep -F '(INJECTED)' "$work/strace.log" | grep -qF "$target"; then
    fail "$path: the injected $group missed: $(grep -F '(INJECTED)' "$work/strace.log")"
    return 1
  fi
  local left
  left=$(temporaries_left)
  [ -z "$left" ] || fail "$path, $group $errno: temporary left: $left"
  injected="$group #$2 $errno"
}

for call in openat write fsync close rename,renameat,renameat2; do
  for path in shot.png screen.txt trace.csv record.gif; do
    inject "$path" "$call" ENOSPC || continue
    before=$failures
    check_output "$path" "No space left on device"
    [ $failures -eq $before ] && passed=$((passed + 1)) && echo "ok: $path, $injected"
  done
  before=$failures
  inject video.dat "$call" ENOSPC &&
    check_video_dat 61 "Disk full"
  [ $failures -eq $before ] && passed=$((passed + 1)) && echo "ok: video.dat, $injected"
done

# video.dat by the system's reason: full disk or quota, a read-only mount, an I/O error stop the
# program; a folder the user may not write to lets it go on without the file.
while read -r call errno code message; do
  before=$failures
  inject video.dat "$call" "$errno" && check_video_dat "$code" "${message//_/ }"
  [ $failures -eq $before ] && passed=$((passed + 1)) && echo "ok: video.dat, $injected"
done <<'EOF'
write EDQUOT 61 Disk_full
write EROFS 70 Permission_denied
openat EROFS 70 Permission_denied
write EIO 71 Disk_not_ready
fsync EIO 71 Disk_not_ready
openat EACCES
rename,renameat,renameat2 EACCES
EOF

# The folder's fsync after the rename fails: the new file already holds the name, but it may not
# survive a crash, so the write is reported failed all the same.
for path in shot.png screen.txt trace.csv record.gif video.dat; do
  before=$failures
  if inject "$path" "folder fsync" EIO; then
    if [ "$path" = video.dat ]; then
      check_video_dat 71 "Disk not ready" in_place
    else
      check_output "$path" "Input/output error" in_place
    fi
  fi
  [ $failures -eq $before ] && passed=$((passed + 1)) && echo "ok: $path, $injected"
done

# Killed just before the rename: the temporary stays until the next write of the same file.
for path in video.dat shot.png; do
  prepare "$path"
  run_traced "$path" -e trace=openat,write,fsync,close,rename,renameat,renameat2
  call=$(find_call rename,renameat,renameat2 "$path" "$work/strace.log")
  if [ -z "$call" ]; then
    fail "$path: no rename of its temporary in a clean run"
    continue
  fi
  set -- $call
  prepare "$path"
  run_traced "$path" -e trace="$1" -e inject="$1:signal=SIGKILL:when=$2"
  before=$failures
  left=$(temporaries_left)
  if [ -z "$left" ]; then
    fail "$path: the kill before the rename left no temporary (status $status)"
  else
    args_for "$path"
    (cd "$work/run" && "$headless" "${args[@]}") >/dev/null 2>&1 </dev/null
    [ -z "$(temporaries_left)" ] || fail "$path: the next run left $(temporaries_left)"
  fi
  [ $failures -eq $before ] && passed=$((passed + 1)) &&
    echo "ok: $path, killed before the rename left $left; the next run removed it"
done

echo "write faults: $passed passed, $failures failed"
exit $((failures > 0))
