#!/usr/bin/env bash
# Builds the benchmarks (installing what is missing; in ./build, configured as scripts/setup.sh
# does, without the test suites), runs every benchmark and prints one table of the results, also
# written to build/bench/results.md. Run it on a quiet machine: a full run takes about 5 minutes
# on 2 cores once built.
#
#   scripts/bench.sh [--quick]    (--quick: a few runs of each, to check that they work: about
#                                  30 seconds)
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh ravozuv_benchmarks >/dev/null
# The command-line benchmark compares with the curl command; the pop-up's reads the selection of
# another program (xclip) on a virtual X display; the start-up runs beside a session bus.
. scripts/packages.sh
ensure_packages curl xclip xvfb xauth dbus-daemon
# The dictionary benchmark reads Debian's FreeDict dictionaries.
ensure_packages dict-freedict-eng-fra dict-freedict-fra-eng
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
  export XDG_RUNTIME_DIR="/tmp/runtime-$(id -u)"
  mkdir -p "$XDG_RUNTIME_DIR" && chmod 0700 "$XDG_RUNTIME_DIR"
fi
startups=31 requests=301 clicks=51 panes=15 commands=101 memory=3 window_mb=10 dictionaries=21
if [ "${1:-}" = --quick ]; then
  startups=3 requests=5 clicks=3 panes=3 commands=3 memory=1 window_mb=1 dictionaries=3
fi

rows() { grep -E '^\| ' | grep -vE '^\| (benchmark|---)' || true; }
results=build/bench/results.md
{
  cpu=$(lscpu | sed -n 's/^Model name: *//p' | head -n 1)
  # The version of CMakeLists.txt's project(), and the commit when this is a git checkout.
  version=$(sed -n 's/^project(Ravozuv VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
  commit=$(git describe --always --dirty 2>/dev/null || true)
  echo "Ravozuv ${version:-(version unknown)}${commit:+ ($commit)}, $(date -u '+%Y-%m-%d %H:%M UTC')"
  echo "Machine: ${cpu:-unknown processor}, $(nproc) cores, $(free -g | awk '/^Mem:/ {print $2}') GiB;" \
       "$(. /etc/os-release && echo "$PRETTY_NAME"), Qt $(pkg-config --modversion Qt6Core 2>/dev/null ||
       echo '?'), libcurl $(curl-config --version 2>/dev/null | cut -d' ' -f2 || echo '?')"
  echo
  echo "| benchmark | case | median | min | max | unit | runs | note |"
  echo "|---|---|---:|---:|---:|---|---:|---|"
  QT_QPA_PLATFORM=offscreen build/bench/startup/bench_startup "$startups" | rows
  # As on a desktop, with a session bus: the program asks it whether it already runs.
  dbus-run-session -- xvfb-run -a -s "-screen 0 1280x1024x24" env QT_QPA_PLATFORM=xcb \
    build/bench/startup/bench_startup "$startups" | rows
  xvfb-run -a -s "-screen 0 1280x1024x24" env QT_QPA_PLATFORM=xcb \
    build/bench/popup/bench_popup "$clicks" | rows
  build/bench/translation/bench_translation "$requests" | rows
  build/bench/translation/bench_chunked | rows
  QT_QPA_PLATFORM=offscreen build/bench/commands/bench_translate "$clicks" | rows
  QT_QPA_PLATFORM=offscreen build/bench/panes/bench_panes "$panes" | rows
  build/bench/cli/bench_cli "$commands" | rows
  QT_QPA_PLATFORM=offscreen build/bench/memory/bench_memory "$memory" "$window_mb" | rows
  build/bench/dictionary/bench_dictionary "$dictionaries" | rows
} | tee "$results"
