#!/usr/bin/env bash
# Builds Ravozuv (installing what is missing) and runs the whole test suite offscreen, then builds
# the suite again with AddressSanitizer and UndefinedBehaviorSanitizer (in ./build-sanitize) and
# runs it once more. Extra arguments go to ctest, e.g. `scripts/test.sh -L translation`.
# RAVOZUV_SANITIZE=0 skips the second run.
# Both builds treat every compiler warning as an error, and the sources must be formatted as
# .clang-format says (scripts/check-format.sh) and src/ must have no circle of includes and no
# file over 600 lines (scripts/check-structure.py) before anything is built.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/check-format.sh
# No circle of includes between the units of src/ and no file over 600 lines.
. scripts/packages.sh
ensure_packages python3
python3 scripts/check-structure.py
export RAVOZUV_WARNINGS_AS_ERRORS=1
# The main window on Xvfb (label desktop) is driven with xdotool and read with xwininfo; the
# configure step looks for them, so they come first.
ensure_packages xvfb xauth xdotool x11-utils python3-xlib
scripts/setup.sh
# The Debian package's checks (label package) use Debian's packaging tools and validators.
ensure_packages dpkg-dev file lintian desktop-file-utils appstream
# The dictionary tests read Debian's English-French and French-English dictionaries too.
ensure_packages dict-freedict-eng-fra dict-freedict-fra-eng
# The desktop suites (label desktop) run on a virtual X display with a private session bus,
# driven by XTest and another program's clipboard and primary selection; the language detector
# is measured on Debian's manual pages in English and French, rendered by man.
ensure_packages xvfb xauth xclip xdotool dbus-daemon manpages manpages-fr man-db groff-base
export QT_QPA_PLATFORM=offscreen
ctest --test-dir build --output-on-failure -j2 "$@"
if [ "${RAVOZUV_SANITIZE:-1}" != 0 ]; then
  echo "== The suite again, built with AddressSanitizer and UndefinedBehaviorSanitizer"
  scripts/setup.sh --sanitize
  ctest --test-dir build-sanitize --output-on-failure -j2 "$@"
fi
