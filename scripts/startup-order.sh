#!/usr/bin/env bash
# Writes cmake/startup-order.txt: the program's functions that run from its start to its first
# drawn frame, which the linker lays out together (cmake/StartupOrder.cmake). Profiles the
# start-up probe once under callgrind, on a virtual display beside a session bus, as
# bench/startup measures it. Run it after changes that move much of the start; with a stale list
# the build still works, the start only maps more of the program's code.
#
#   scripts/startup-order.sh
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh startup_probe ravozuv_busy_bundle >/dev/null
. scripts/packages.sh
ensure_packages valgrind xvfb xauth dbus-daemon binutils python3

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The program's folder as shipped: its data files, without the executable.
mkdir "$work/app"
(cd build/app && find . -mindepth 1 -maxdepth 1 ! -name ravozuv ! -name ravozuv-cli \
  -exec cp -r {} "$work/app/" \;)
probe=build/bench/startup/startup_probe
dbus-run-session -- xvfb-run -a -s "-screen 0 1280x1024x24" env QT_QPA_PLATFORM=xcb \
  valgrind --tool=callgrind --demangle=no \
  --dump-before='_ZN12StartupProbe12PrintExposedEPK7QWidget' \
  --callgrind-out-file="$work/profile" "$probe" "$work/app" >/dev/null 2>"$work/log" ||
  { cat "$work/log" >&2; exit 1; }
python3 scripts/startup-order.py "$work/profile.1" "$probe" > cmake/startup-order.txt
echo "cmake/startup-order.txt: $(grep -vc '^#' cmake/startup-order.txt) functions"
