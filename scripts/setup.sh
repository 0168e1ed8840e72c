#!/usr/bin/env bash
# Installs what the build needs (Debian packages) when it is missing, then configures and
# builds Ravozuv in ./build, or with --sanitize the test suite built with AddressSanitizer and
# UndefinedBehaviorSanitizer in ./build-sanitize. Works as root or through sudo.
# RAVOZUV_WARNINGS_AS_ERRORS=1 makes every compiler warning an error.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(cmake make g++ pkg-config qt6-base-dev qt6-base-dev-tools libqt6printsupport6
          libcurl4-openssl-dev ca-certificates qt6-base-private-dev xvfb xauth fonts-dejavu-core
          fonts-wqy-microhei poppler-utils zlib1g-dev qt6-speech-dev qt6-declarative-dev)
. scripts/packages.sh
ensure_packages "${packages[@]}"

build=build
options=()
if [ "${1:-}" = --sanitize ]; then
  build=build-sanitize
  options=(-DRAVOZUV_SANITIZE=ON -DRAVOZUV_BUILD_BENCH=OFF)
fi
# RAVOZUV_WARNINGS_AS_ERRORS=1 (the test command sets it) fails the build on any warning.
if [ "${RAVOZUV_WARNINGS_AS_ERRORS:-0}" = 1 ]; then
  options+=(-DRAVOZUV_WARNINGS_AS_ERRORS=ON)
else
  options+=(-DRAVOZUV_WARNINGS_AS_ERRORS=OFF)
fi
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo "${options[@]}"
cmake --build "$build" -j2
