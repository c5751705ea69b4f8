#!/usr/bin/env bash
# Builds the program, makes the sample client root, starts the sample server on
# 127.0.0.1 and runs the client against it (--login 127.0.0.1:<port>). With
# --demo the client runs in demo mode instead (no server at all). Extra
# arguments go to the program; with --root among them the client starts on that
# folder instead, against no sample server.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target vanto make_sample_client sample_server
sample=build/sample-client
./build/release/make_sample_client "$sample"
for arg in "$@"; do
  if [ "$arg" = "--root" ]; then exec ./build/release/vanto "$@"; fi
done
demo=0
args=()
for arg in "$@"; do
  if [ "$arg" = "--demo" ]; then demo=1; else args+=("$arg"); fi
done
if [ "$demo" = 1 ]; then exec ./build/release/vanto --root "$sample" --demo "${args[@]}"; fi

# The sample server prints its port once it listens.
out=$(mktemp)
./build/release/sample_server --port 0 --voice >"$out" 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null || true; rm -f "$out"' EXIT
port=""
for _ in $(seq 1 100); do
  port=$(sed -n 's/^sample server listening on 127\.0\.0\.1:\([0-9]*\)$/\1/p' "$out")
  [ -n "$port" ] && break
  kill -0 "$server" 2>/dev/null || break
  sleep 0.1
done
if [ -z "$port" ]; then
  echo "sample server did not start:" >&2
  cat "$out" >&2
  exit 1
fi
# The voice relay's port (5090, or another when that one is taken).
voice=$(sed -n 's/^sample server voice relay on \(127\.0\.0\.1:[0-9]*\)$/\1/p' "$out")
if [ -n "$voice" ]; then export VANTO_VOICE="$voice"; fi
./build/release/vanto --root "$sample" --login "127.0.0.1:$port" "${args[@]}"
