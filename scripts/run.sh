#!/usr/bin/env bash
# Builds the program and starts it; extra arguments go to the program.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target vanto
exec ./build/release/vanto "$@"
