#!/usr/bin/env bash
# Renders the application icon data/ravozuv.svg into the PNG sizes the desktop's icon theme
# looks for, data/icons/<N>x<N>/ravozuv.png. The PNGs are kept in the repository, so a build
# needs neither the renderer nor the SVG's fonts; run this after changing the SVG and commit
# the result.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/packages.sh
ensure_packages librsvg2-bin fonts-dejavu-core
for size in 16 32 48 64 128 256; do
  mkdir -p "data/icons/${size}x${size}"
  rsvg-convert -w "$size" -h "$size" data/ravozuv.svg -o "data/icons/${size}x${size}/ravozuv.png"
done
echo "Rendered data/icons/*/ravozuv.png from data/ravozuv.svg"
