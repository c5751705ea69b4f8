#!/usr/bin/env bash
# Installs every Debian package the build, the tests and the program need.
# Idempotent: only what is missing is installed.
set -euo pipefail

packages=(
  build-essential cmake ninja-build ccache mold lld pkg-config git
  clang-19 libclang-rt-19-dev llvm-19
  libgtest-dev libgmock-dev libbenchmark-dev librecast-dev
  libfmt-dev libspdlog-dev
  libsdl2-dev libx11-dev libepoxy-dev
  libfreetype-dev fonts-dejavu-core fonts-noto-core fonts-noto-cjk
  libstb-dev
  libpugixml-dev nlohmann-json3-dev
  libzip-dev zipcmp zipmerge ziptool zlib1g-dev
  libcurl4-openssl-dev libssl-dev ca-certificates
  libvorbis-dev libopus-dev
  libicu-dev
  libegl-dev libgl-dev libegl1-mesa-dev libgl1-mesa-dri libgles-dev mesa-utils
  xvfb xdotool imagemagick
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
apt_updated=""
apt_install() {
  [ -n "$apt_updated" ] || { $SUDO apt-get update -qq; apt_updated=1; }
  $SUDO apt-get install -y -qq --no-install-recommends "$@"
}

if [ ${#missing[@]} -eq 0 ]; then
  echo "setup: all packages present"
else
  echo "setup: installing ${missing[*]}"
  apt_install "${missing[@]}"
fi

# The built-in interface fonts, embedded into the program at build time
# (cmake/fonts.cmake). Pinned versions and checksums; kept in .cache/fonts,
# which is not committed. Only missing or changed files are fetched again.
fonts_dir="$(cd "$(dirname "$0")/.." && pwd)/.cache/fonts"
mkdir -p "$fonts_dir"
font_ok() { [ -f "$fonts_dir/$1" ] && echo "$2  $fonts_dir/$1" | sha256sum --quiet -c - 2>/dev/null; }
# fetch_npm_fonts <package@version> then, per font: <member in the tarball> <file name> <sha256>
fetch_npm_fonts() {
  local pkg=$1 tmp="" member file sum
  shift
  while [ $# -ge 3 ]; do
    member=$1 file=$2 sum=$3
    shift 3
    font_ok "$file" "$sum" && continue
    if [ -z "$tmp" ]; then
      # npm is only needed while a font is missing, so it is installed then.
      if ! command -v npm >/dev/null 2>&1; then
        echo "setup: installing npm (for the interface fonts)"
        apt_install npm
      fi
      tmp="$(mktemp -d)"
      (cd "$tmp" && npm pack "$pkg" --silent >/dev/null)
    fi
    tar -xzf "$tmp"/*.tgz -C "$tmp" "$member"
    echo "$sum  $tmp/$member" | sha256sum --quiet -c -
    cp "$tmp/$member" "$fonts_dir/$file"
    echo "setup: font $file from $pkg"
  done
  [ -z "$tmp" ] || rm -rf "$tmp"
}
fetch_npm_fonts pretendard@1.3.9 \
  package/dist/public/static/alternative/Pretendard-SemiBold.ttf Pretendard-SemiBold.ttf \
  5e1c548732af70873103066c16e1369b9a8a871f0b38c321a1d5bc73e43cea2d \
  package/dist/public/static/alternative/Pretendard-Bold.ttf Pretendard-Bold.ttf \
  c16b88c670d23e83fa1170c954cbc4822d3b8dad3c3cde15d798a94b43d97985
fetch_npm_fonts @expo-google-fonts/roboto@0.4.3 \
  package/400Regular/Roboto_400Regular.ttf Roboto-Regular.ttf \
  15256405ecb0d880678833a582760efad538ab2932318b52c8105b267d159459 \
  package/700Bold/Roboto_700Bold.ttf Roboto-Bold.ttf \
  4aaf8c5b661a386998c2e70cf2b87e2440f5404e0b8fd81164f0413fb3435ec6
for f in NotoSans-Regular.ttf NotoSans-Bold.ttf; do
  cmp -s "/usr/share/fonts/truetype/noto/$f" "$fonts_dir/$f" || cp "/usr/share/fonts/truetype/noto/$f" "$fonts_dir/$f"
done
