#!/usr/bin/env bash
# Installs what is missing, builds the sanitizer test build and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
jobs=$(nproc)
cmake --preset test >/dev/null
cmake --build --preset test -j "$jobs"
# Each busy test entry takes 4 slots of `cores`, one that waits on a server
# program's wall clock takes 1 (cmake/gtest_suites.cmake): a core per busy
# entry, and two waiting ones beside them rather than on a core of their own.
slots=$((4 * jobs + 2))
# ctest reads the file from inside the build folder: an absolute path.
spec=$PWD/build/test/ctest-resources.json
printf '{"version":{"major":1,"minor":0},"local":[{"cores":[{"id":"0","slots":%d}]}]}\n' "$slots" > "$spec"
ctest --preset test -j "$((jobs + 2))" --resource-spec-file "$spec" "$@"
