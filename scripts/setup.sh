#!/usr/bin/env bash
# Installs the Debian packages that the build, the tests and the run need,
# and only those that are missing. Safe to run again.
set -euo pipefail
packages=(
  build-essential
  cmake
  ninja-build
  ccache
  pkg-config
  clang
  libfuzzer-14-dev
  libclang-rt-14-dev
  libsdl2-dev
  libx11-dev
  libmpg123-dev
  libfluidsynth-dev
  timgm6mb-soundfont
  libmp3lame-dev
  sox
  libgtest-dev
  libgmock-dev
  googletest
  libbenchmark-dev
  libfreetype-dev
  fonts-dejavu-core
  zlib1g-dev
  libssl-dev
  libjpeg62-turbo-dev
  libjpeg-turbo-progs
  netpbm
  imagemagick
  librsvg2-bin
  gnome-cards-data
  espeak-ng
  libpng-dev
  xvfb
  desktop-file-utils
  xdotool
  x11-utils
  librsvg2-bin
  gnome-cards-data
  x11-apps
  tinyproxy-bin
  rapidjson-dev
  libsqlite3-dev
  libcurl4-openssl-dev
  curl
  python3-pyftpdlib
  python3-openssl
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
