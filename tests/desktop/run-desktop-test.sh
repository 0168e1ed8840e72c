#!/bin/sh
# Runs one test on a virtual X display of its own, with a private session bus, so what only a
# real desktop shows (the system clipboard, global keys, the bus) is tested with no set-up.
set -e
exec xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" \
  dbus-run-session -- env QT_QPA_PLATFORM=xcb "$@"
