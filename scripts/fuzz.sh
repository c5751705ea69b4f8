#!/usr/bin/env bash
# Builds the libFuzzer targets with clang 19 and runs them on their seed corpora.
#   scripts/fuzz.sh                 build all targets
#   scripts/fuzz.sh ini_parse 60    run fuzz_ini_parse for 60 seconds
#   scripts/fuzz.sh all 600         run every target for 600 seconds each, a few
#                                   at a time (FUZZ_JOBS, default half the
#                                   processors), and print one summary line each
# Each run starts from a copy of fuzz/corpus/<target> and keeps its grown corpus,
# log and any finding under build/fuzz/runs/<target>/. Exit status 1 when any
# target found something.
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
cmake --build build/fuzz -j "${FUZZ_BUILD_JOBS:-$(nproc)}"
[ $# -ge 1 ] || exit 0

target="$1"; seconds="${2:-60}"
runs=build/fuzz/runs

# Runs one target; its summary goes to $runs/<target>/summary.
run_one() {
  local t="$1" dir="$runs/$1"
  rm -rf "$dir"; mkdir -p "$dir/corpus" "$dir/findings"
  cp -r "fuzz/corpus/$t/." "$dir/corpus/" 2>/dev/null || true
  local seeds; seeds=$(find "$dir/corpus" -type f | wc -l)
  local status=0
  "./build/fuzz/fuzz_$t" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=25 \
    -artifact_prefix="$dir/findings/" -print_final_stats=1 "$dir/corpus" >"$dir/log" 2>&1 || status=$?
  local first last runs_done finding
  first=$(grep -m1 -o 'INITED cov: [0-9]*' "$dir/log" | grep -o '[0-9]*$' || echo 0)
  last=$(grep -o 'cov: [0-9]*' "$dir/log" | tail -1 | grep -o '[0-9]*$' || echo 0)
  runs_done=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$dir/log" | grep -o '[0-9]*$' || echo "?")
  finding=$(find "$dir/findings" -type f | head -1)
  if [ "$status" -eq 0 ] && [ -z "$finding" ]; then
    printf '%-14s ok       %6ss  runs %-9s seeds %-3s coverage %s -> %s\n' "$t" "$seconds" "$runs_done" "$seeds" "$first" "$last" >"$dir/summary"
  else
    printf '%-14s FINDING  %6ss  runs %-9s seeds %-3s coverage %s -> %s  %s (log %s)\n' "$t" "$seconds" "$runs_done" "$seeds" "$first" "$last" "${finding:-exit $status}" "$dir/log" >"$dir/summary"
  fi
}

if [ "$target" != all ]; then
  run_one "$target"
  cat "$runs/$target/summary"
  grep -q ' ok ' "$runs/$target/summary"
  exit $?
fi

targets=()
for f in fuzz/*.cpp; do targets+=("$(basename "$f" .cpp)"); done
jobs_max="${FUZZ_JOBS:-$(( $(nproc) / 2 > 0 ? $(nproc) / 2 : 1 ))}"
for t in "${targets[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$jobs_max" ]; do wait -n || true; done
  run_one "$t" &
done
wait
failed=0
for t in "${targets[@]}"; do
  cat "$runs/$t/summary"
  grep -q ' ok ' "$runs/$t/summary" || failed=1
done
exit $failed
