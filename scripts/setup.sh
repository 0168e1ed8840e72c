#!/usr/bin/env bash
# Installs what the build needs (Debian packages) when it is missing, then configures Ravozuv in
# ./build and builds the targets given (everything when none is given), or with --sanitize the
# test suite built with AddressSanitizer and UndefinedBehaviorSanitizer in ./build-sanitize.
# Works as root or through sudo.
#
#   scripts/setup.sh [--sanitize] [TARGET...]
#
# Each build folder has one configuration, whichever script configures it: run.sh, test.sh,
# bench.sh and this script differ only in the targets they build, so switching between them
# recompiles nothing that did not change. Every compiler warning is an error, as the test command
# needs; RAVOZUV_WARNINGS_AS_ERRORS=0 turns that off (for a compiler newer than Debian 12's),
# which changes the configuration and so recompiles everything once, and again when it is back.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(cmake make g++ lld pkg-config qt6-base-dev qt6-base-dev-tools libqt6printsupport6
          libcurl4-openssl-dev ca-certificates qt6-base-private-dev xvfb xauth fonts-dejavu-core
          fonts-wqy-microhei poppler-utils zlib1g-dev qt6-speech-dev qt6-declarative-dev)
. scripts/packages.sh
ensure_packages "${packages[@]}"

build=build
options=(-DCMAKE_BUILD_TYPE=RelWithDebInfo)
if [ "${1:-}" = --sanitize ]; then
  shift
  build=build-sanitize
  options+=(-DRAVOZUV_SANITIZE=ON -DRAVOZUV_BUILD_BENCH=OFF)
fi
if [ "${RAVOZUV_WARNINGS_AS_ERRORS:-1}" = 0 ]; then
  options+=(-DRAVOZUV_WARNINGS_AS_ERRORS=OFF)
else
  options+=(-DRAVOZUV_WARNINGS_AS_ERRORS=ON)
fi
cmake -S . -B "$build" "${options[@]}"
targets=()
for target in "$@"; do targets+=(--target "$target"); done
cmake --build "$build" -j"$(nproc)" "${targets[@]}"
