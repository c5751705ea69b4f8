#!/usr/bin/env bash
# Installs every Debian package the build, the tests and the program need.
# Idempotent: only what is missing is installed.
set -euo pipefail

packages=(
  build-essential cmake ninja-build ccache mold lld pkg-config git
  libgtest-dev libgmock-dev libbenchmark-dev
  libfmt-dev libspdlog-dev
  libsdl2-dev libepoxy-dev
  libfreetype-dev fonts-dejavu-core fonts-noto-core fonts-noto-cjk
  libstb-dev
  libpugixml-dev nlohmann-json3-dev
  libzip-dev zipcmp zipmerge ziptool zlib1g-dev
  libcurl4-openssl-dev libssl-dev
  libvorbis-dev libopus-dev
  libegl-dev libgl-dev libegl1-mesa-dev libgl1-mesa-dri libgles-dev mesa-utils
  xvfb xdotool imagemagick
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "setup: all packages present"
  exit 0
fi

echo "setup: installing ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
