#!/usr/bin/env bash
# A newcomer's first minutes, measured. Clones this repository (its committed state) into a new
# folder and there, without a display and without a compiler cache:
#   1. times scripts/run.sh from the clone to the program's main window shown on the virtual
#      display, then stops it as Ctrl+C does and checks that the virtual display stopped too;
#   2. runs scripts/test.sh -L settings;
#   3. runs scripts/run.sh again up to its window,
# and counts the compile commands of each step in the build tool's output. The Debian packages
# must be installed beforehand (scripts/setup.sh does that). Builds the program and the test
# suites from scratch: 41 minutes on a busy 2-core machine.
#
#   scripts/check-first-minutes.sh [FOLDER]   (default: a new folder under /tmp, removed after)
#
# RAVOZUV_SANITIZE=0 leaves out the test command's second build (./build-sanitize), which does
# not touch ./build.
set -euo pipefail
cd "$(dirname "$0")/.."
source=$PWD
. scripts/packages.sh
ensure_packages git xdotool python3
if [ -n "${1:-}" ]; then
  clone=$1
else
  clone=$(mktemp -d /tmp/ravozuv-first-minutes.XXXXXX)
  trap 'rm -rf "$clone"' EXIT
fi
unset DISPLAY WAYLAND_DISPLAY CMAKE_CXX_COMPILER_LAUNCHER CMAKE_C_COMPILER_LAUNCHER
export CCACHE_DISABLE=1
seconds() { date +%s.%N; }
compiles() { grep -c 'Building CXX object' "$1" || true; }

# Starts scripts/run.sh in a session of its own, waits for the main window on the virtual
# display it names, stops it with SIGINT to its process group (what Ctrl+C does) and checks
# that the display is gone. Prints the time to the window in seconds.
run_until_window() {
  local log=$1 started=$2 pid display="" shown=""
  # As from a terminal: SIGINT not ignored (a background job's is), a process group of its own.
  python3 -c 'import os, signal, sys
signal.signal(signal.SIGINT, signal.SIG_DFL)
os.setsid()
os.execv(sys.argv[1], sys.argv[1:])' scripts/run.sh >"$log" 2>&1 &
  pid=$!
  for _ in $(seq 36000); do
    kill -0 "$pid" 2>/dev/null || { cat "$log" >&2; echo "run.sh ended before its window" >&2; return 1; }
    [ -n "$display" ] || display=$(sed -n 's/.*virtual X display :\([0-9]*\).*/\1/p' "$log" | head -n 1)
    if [ -n "$display" ] && DISPLAY=":$display" xdotool search --onlyvisible --class '^ravozuv$' >/dev/null 2>&1; then
      shown=$(seconds)
      break
    fi
    sleep 0.1
  done
  [ -n "$shown" ] || { echo "no window within an hour" >&2; return 1; }
  kill -INT -- "-$pid"
  wait "$pid" || true
  for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$display" ] || break; sleep 0.1; done
  if [ -e "/tmp/.X11-unix/X$display" ]; then
    echo "the virtual display :$display outlived the program" >&2
    return 1
  fi
  awk -v a="$shown" -v b="$started" 'BEGIN { printf "%.1f", a - b }'
}

echo "Machine: $(nproc) cores; load average at the start: $(cut -d' ' -f1-3 /proc/loadavg)"
started=$(seconds)
git clone -q "$source" "$clone"
cd "$clone"
first=$(run_until_window "$clone/run1.log" "$started")
echo "1. clone to first window: ${first} s, $(compiles run1.log) compile commands;" \
     "load average now: $(cut -d' ' -f1-3 /proc/loadavg)"
scripts/test.sh -L settings >"$clone/test.log" 2>&1 || { tail -n 30 test.log; exit 1; }
echo "2. scripts/test.sh -L settings: $(compiles test.log) compile commands," \
     "$(grep -m 1 'tests passed' test.log)"
again=$(run_until_window "$clone/run2.log" "$(seconds)")
echo "3. scripts/run.sh again: $(compiles run2.log) compile commands, window after ${again} s;" \
     "load average now: $(cut -d' ' -f1-3 /proc/loadavg)"
