#!/usr/bin/env bash
# Installs what is missing, builds the sanitizer test build and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
jobs=$(nproc)
cmake --preset test >/dev/null
cmake --build --preset test -j "$jobs"
# Every entry starts with an empty home folder, as on a fresh machine: what an
# earlier run left there (the player folder and its graphics report) is not
# this run's.
rm -rf build/test/test-home
ctest --preset test -j "$jobs" "$@"
