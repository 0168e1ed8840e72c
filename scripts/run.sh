#!/usr/bin/env bash
# Builds the program and its data files (installing what is missing) and starts it; the test
# suites, benchmarks and fuzz replays are built by scripts/test.sh and scripts/bench.sh only.
# Arguments go to the program. Without a display (no DISPLAY nor WAYLAND_DISPLAY), the program
# runs on a virtual X display of its own (Xvfb), which stops with the program.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh ravozuv
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
  export XDG_RUNTIME_DIR="/tmp/runtime-$(id -u)"
  mkdir -p "$XDG_RUNTIME_DIR" && chmod 0700 "$XDG_RUNTIME_DIR"
fi
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec build/app/ravozuv "$@"
fi

# Xvfb takes the first display number that no X server holds and writes it once it is ready;
# a session of its own, so that Ctrl+C stops the program, which then stops the display.
number=$(mktemp)
setsid Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$number" >/dev/null 2>&1 &
xvfb=$!
stop_display() { kill "$xvfb" 2>/dev/null || true; wait "$xvfb" 2>/dev/null || true; }
trap 'stop_display; rm -f "$number"' EXIT
trap 'exit 130' INT TERM HUP
display=""
for _ in $(seq 100); do
  display=$(tr -dc 0-9 <"$number")
  [ -n "$display" ] && break
  kill -0 "$xvfb" 2>/dev/null || break
  sleep 0.1
done
if [ -z "$display" ]; then
  echo "The virtual display (Xvfb) did not start." >&2
  exit 1
fi
cat >&2 <<MESSAGE
No display found: Ravozuv runs on the virtual X display :$display (Xvfb, 1280x1024), which no
screen shows. To look at it, from another terminal:
  a picture:  import -display :$display -window root ravozuv.png   (package imagemagick)
  live:       x11vnc -display :$display -localhost, then a VNC viewer on localhost:5900
              (packages x11vnc and a viewer such as tigervnc-viewer)
  or run scripts/run.sh on a desktop, or over ssh -X, to get a real window.
Ctrl+C stops the program and the virtual display.
MESSAGE
status=0
DISPLAY=":$display" QT_QPA_PLATFORM=xcb build/app/ravozuv "$@" || status=$?
exit "$status"
