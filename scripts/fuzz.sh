#!/usr/bin/env bash
# Builds the libFuzzer targets with clang 19 and runs one of them on its seed corpus.
#   scripts/fuzz.sh                 build all targets
#   scripts/fuzz.sh ini_parse 60    run fuzz_ini_parse for 60 seconds
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
need=()
for p in clang-19 libclang-rt-19-dev; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || need+=("$p")
done
if [ ${#need[@]} -gt 0 ]; then
  SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${need[@]}"
fi
cmake --preset fuzz >/dev/null
cmake --build build/fuzz -j "$(nproc)"
if [ $# -ge 1 ]; then
  target="$1"; seconds="${2:-60}"
  work=$(mktemp -d)
  cp -r "fuzz/corpus/$target/." "$work/" 2>/dev/null || true
  "./build/fuzz/fuzz_$target" -max_total_time="$seconds" "$work"
fi
