#!/usr/bin/env bash
# Installs what the build needs (Debian packages) when it is missing, then configures and
# builds Ravozuv in ./build. Works as root or through sudo.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(cmake make g++ pkg-config qt6-base-dev qt6-base-dev-tools libqt6printsupport6
          libcurl4-openssl-dev ca-certificates qt6-base-private-dev xvfb xauth fonts-dejavu-core
          fonts-wqy-microhei poppler-utils)
missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null | grep -qx installed; then
    missing+=("$package")
  fi
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  echo "Installing: ${missing[*]}"
  "${sudo[@]}" apt-get update -qq
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
    "${missing[@]}"
fi

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j2
