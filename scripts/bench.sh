#!/usr/bin/env bash
# Builds Ravozuv with its benchmarks (installing what is missing), runs every benchmark and prints
# one table of the results, also written to build/bench/results.md. Run it on a quiet machine.
#
#   scripts/bench.sh [--quick]    (--quick: a few runs of each, to check that they work)
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh >/dev/null
# The command-line benchmark compares with the curl command.
. scripts/packages.sh
ensure_packages curl
# The dictionary benchmark reads Debian's FreeDict dictionaries.
ensure_packages dict-freedict-eng-fra dict-freedict-fra-eng
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
  export XDG_RUNTIME_DIR="/tmp/runtime-$(id -u)"
  mkdir -p "$XDG_RUNTIME_DIR" && chmod 0700 "$XDG_RUNTIME_DIR"
fi
startups=31 requests=301 clicks=51 panes=15 commands=101 dictionaries=21
if [ "${1:-}" = --quick ]; then
  startups=3 requests=5 clicks=3 panes=3 commands=3 dictionaries=3
fi

rows() { grep -E '^\| ' | grep -vE '^\| (benchmark|---)' || true; }
results=build/bench/results.md
{
  cpu=$(lscpu | sed -n 's/^Model name: *//p' | head -n 1)
  echo "Ravozuv $(git describe --always --dirty 2>/dev/null || echo '?'), $(date -u '+%Y-%m-%d %H:%M UTC')"
  echo "Machine: ${cpu:-unknown processor}, $(nproc) cores, $(free -g | awk '/^Mem:/ {print $2}') GiB;" \
       "$(. /etc/os-release && echo "$PRETTY_NAME"), Qt $(pkg-config --modversion Qt6Core 2>/dev/null ||
       echo '?'), libcurl $(curl-config --version 2>/dev/null | cut -d' ' -f2 || echo '?')"
  echo
  echo "| benchmark | case | median | min | max | unit | runs | note |"
  echo "|---|---|---:|---:|---:|---|---:|---|"
  QT_QPA_PLATFORM=offscreen build/bench/startup/bench_startup "$startups" | rows
  xvfb-run -a -s "-screen 0 1280x1024x24" env QT_QPA_PLATFORM=xcb \
    build/bench/startup/bench_startup "$startups" | rows
  build/bench/translation/bench_translation "$requests" | rows
  build/bench/translation/bench_chunked | rows
  QT_QPA_PLATFORM=offscreen build/bench/commands/bench_translate "$clicks" | rows
  QT_QPA_PLATFORM=offscreen build/bench/panes/bench_panes "$panes" | rows
  build/bench/cli/bench_cli "$commands" | rows
  build/bench/dictionary/bench_dictionary "$dictionaries" | rows
} | tee "$results"
