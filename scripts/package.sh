#!/usr/bin/env bash
# Builds the Debian package of Ravozuv, ravozuv_<version>_<arch>.deb, from a Release build in
# ./build-package (installing the Debian packages the build needs when they are missing) and
# prints where it is. Works as root or through sudo.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(cmake make g++ lld pkg-config qt6-base-dev qt6-base-dev-tools libqt6printsupport6
          libcurl4-openssl-dev dpkg-dev file gzip)
. scripts/packages.sh
ensure_packages "${packages[@]}"

# Built with Debian's hardening flags, as every Debian package is.
cxxflags="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)"
ldflags=$(dpkg-buildflags --get LDFLAGS)
build=build-package
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS="$cxxflags" \
  -DCMAKE_EXE_LINKER_FLAGS="$ldflags" -DRAVOZUV_BUILD_TESTS=OFF -DRAVOZUV_BUILD_BENCH=OFF \
  -DRAVOZUV_BUILD_FUZZ=OFF
cmake --build "$build" -j2
rm -f "$build"/ravozuv_*.deb
# The package's program folder is read-only, also where CPack stages it.
[ ! -d "$build/_CPack_Packages" ] || chmod -R u+w "$build/_CPack_Packages"
(cd "$build" && cpack -G DEB)
deb=$(ls "$build"/ravozuv_*.deb)
echo "Package: $deb"
