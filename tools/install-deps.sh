#!/usr/bin/env bash
# Installs from Debian's packages everything the build, the app and the tests need.
# Idempotent: when every package is present it installs nothing and prints nothing.
# Usage: tools/install-deps.sh [--generators]   (--generators adds what tools/ needs to remake assets)
set -euo pipefail

packages=(
  build-essential cmake pkg-config git
  libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libasound2-dev libwayland-dev
  libsndfile1-dev libsamplerate0-dev libpulse-dev libcurl4-openssl-dev libsqlite3-dev libssl-dev libpq-dev postgresql
  nlohmann-json3-dev libtomlplusplus-dev libcpp-httplib-dev libnotify-dev
  libavformat-dev libavcodec-dev libavutil-dev libswscale-dev libswresample-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  libfontconfig-dev fonts-dejavu-core xvfb xauth
  ccache appstream desktop-file-utils dpkg-dev clang libclang-rt-14-dev clang-format clang-tidy
  libsdl2-mixer-dev  # only for the benches' SDL2_mixer peer (bench/peers/mixer_tap.c)
  pulseaudio  # a private sound server for the virtual microphone's tests
)
if [[ "${1:-}" == "--generators" ]]; then
  packages+=(espeak-ng sox libsox-fmt-all imagemagick lame ffmpeg mono-devel)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

sudo_cmd=()
if [[ $(id -u) -ne 0 ]]; then sudo_cmd=(sudo); fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
