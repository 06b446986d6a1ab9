#!/usr/bin/env bash
# Renders the icon's PNG sizes for the hicolor theme and the window from the SVG beside this
# script. Run it after changing the SVG and commit the PNGs (the build needs no SVG renderer);
# the package test checks that they still match it.
#   packaging/icons/render_png.sh        (needs rsvg-convert, package librsvg2-bin)
set -euo pipefail
cd "$(dirname "$0")"
mkdir -p png
for size in 16 22 24 32 48 64 128 256; do
  rsvg-convert -w "$size" -h "$size" org.ondrevi2.Ondrevi2.svg -o "png/$size.png"
done
