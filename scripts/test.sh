#!/usr/bin/env bash
# Builds Ravozuv (installing what is missing) and runs the whole test suite offscreen.
# Extra arguments go to ctest, e.g. `scripts/test.sh -L translation`.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
export QT_QPA_PLATFORM=offscreen
ctest --test-dir build --output-on-failure -j2 "$@"
