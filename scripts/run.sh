#!/usr/bin/env bash
# Builds the program, makes the sample client root, starts the sample server on
# 127.0.0.1 and runs the client against it (--login 127.0.0.1:<port>). With
# --demo the client runs in demo mode instead (no server at all). Extra
# arguments go to the program; with --root among them the client starts on that
# folder instead, against no sample server. With --player the client takes the
# player road: a release of the sample client (three packages, made once) is
# served by tools/patch_server with a test authority, the player folder is
# build/player, and the program starts without --root, installs the release and
# opens it in the same window; --player --patch first appends a package, so the
# start applies a patch.
set -euo pipefail
cd "$(dirname "$0")/.."

# The first line of <file> that the sed script <script> prints, once program
# <pid> (named <name>) wrote it; the script ends with the program's output when
# the program ended first or 10 s passed.
first_output() {
  local name=$1 pid=$2 file=$3 script=$4 found=""
  for _ in $(seq 1 100); do
    found=$(sed -n "$script" "$file" | head -n 1)
    [ -n "$found" ] && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  if [ -z "$found" ]; then
    echo "$name did not start:" >&2
    cat "$file" >&2
    exit 1
  fi
  printf '%s' "$found"
}
bash scripts/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target vanto make_sample_client sample_server \
  make_release make_release_certs patch_server
sample=build/sample-client
./build/release/make_sample_client "$sample"
player=0
patch=0
rest=()
for arg in "$@"; do
  case "$arg" in
    --player) player=1 ;;
    --patch) patch=1 ;;
    *) rest+=("$arg") ;;
  esac
done
set -- "${rest[@]+"${rest[@]}"}"
patch_pid=""
if [ "$player" = 1 ]; then
  releases=build/player-release
  certs=build/dev-ca
  [ -f "$certs/ca.pem" ] || ./build/release/make_release_certs "$certs"
  if [ ! -f "$releases.digest" ]; then
    rm -rf "$releases" build/player-client
    cp -r "$sample" build/player-client
    ./build/release/make_release build/player-client "$releases" --format 2 --packages 3 >"$releases.digest"
  fi
  if [ "$patch" = 1 ]; then
    # A changed file makes the appended package; the override digest stays
    # the first release's, the record names the installed one.
    date >"build/player-client/data/gui/patch_note.txt"
    packages=$(grep -c '"name"' "$releases/releases/2026.11.12-client/manifest.json")
    ./build/release/make_release build/player-client "$releases" --format 2 --packages $((packages + 1)) \
      --base "$releases" >/dev/null
  fi
  export VANTO_RELEASE_DIGEST
  VANTO_RELEASE_DIGEST=$(cat "$releases.digest")
  patch_out=$(mktemp)
  ./build/release/patch_server --root "$releases" --port 0 --cert "$certs/server.pem" --key "$certs/server.key" \
    >"$patch_out" 2>&1 &
  patch_pid=$!
  trap 'kill "$patch_pid" 2>/dev/null || true; rm -f "$patch_out"' EXIT
  origin=$(first_output "patch server" "$patch_pid" "$patch_out" 's|^\(https://.*\)$|\1|p')
  # Nothing reads it again, and the client may replace this shell (exec) before
  # any trap runs: the server keeps writing to the file it has open.
  rm -f "$patch_out"
  export VANTO_RELEASE_URL="$origin/releases/2026.11.12-client/manifest.json"
  export VANTO_RELEASE_CA="$PWD/$certs/ca.pem"
  # The data keys are no package's file (nor are the sample folder's settings):
  # the installed release reads them from the sample's key file.
  export VANTO_KEYS="$PWD/$sample/vanto_keys.ini"
  export LOCALAPPDATA="$PWD/build/player"
  mkdir -p "$LOCALAPPDATA"
fi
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
trap 'kill "$server" $patch_pid 2>/dev/null || true; rm -f "$out"' EXIT
port=$(first_output "sample server" "$server" "$out" 's/^sample server listening on 127\.0\.0\.1:\([0-9]*\)$/\1/p')
# The voice relay's port (5090, or another when that one is taken).
voice=$(sed -n 's/^sample server voice relay on \(127\.0\.0\.1:[0-9]*\)$/\1/p' "$out")
if [ -n "$voice" ]; then export VANTO_VOICE="$voice"; fi
if [ "$player" = 1 ]; then
  ./build/release/vanto --login "127.0.0.1:$port" "${args[@]+"${args[@]}"}"
else
  ./build/release/vanto --root "$sample" --login "127.0.0.1:$port" "${args[@]+"${args[@]}"}"
fi
