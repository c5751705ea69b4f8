#!/usr/bin/env bash
# Builds the program, makes the sample client root and starts the client on it
# in demo mode (no login server needed). Extra arguments go to the program;
# with --root among them the client starts on that folder instead.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target vanto make_sample_client
sample=build/sample-client
./build/release/make_sample_client "$sample"
for arg in "$@"; do
  if [ "$arg" = "--root" ]; then exec ./build/release/vanto "$@"; fi
done
exec ./build/release/vanto --root "$sample" --demo "$@"
