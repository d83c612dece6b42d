#!/usr/bin/env bash
# Makes the desktop icon at the hicolor theme's usual sizes from the logo (assets/Pictures/logo.png)
# into packaging/icons/NxN.png, committed like the other generated pictures. Needs ImageMagick
# (tools/install-deps.sh --generators).
set -euo pipefail
cd "$(dirname "$0")/.."
for size in 16 22 24 32 48 64 128 256 512; do
  # -strip drops the time stamps, so that a remake of the same logo gives the same files.
  convert assets/Pictures/logo.png -filter Lanczos -resize ${size}x${size} -strip \
    -define png:exclude-chunks=date,time "packaging/icons/${size}x${size}.png"
done
ls packaging/icons
