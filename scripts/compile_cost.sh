#!/usr/bin/env bash
# compile_cost.sh <build folder> [n]: the n (10) costliest compilations and
# headers of the last build in <build folder>, from what ninja recorded.
#
# Translation units: wall time of each object in .ninja_log (a unity batch is
# one unit). Headers: the header check compiles each header alone, syntax only,
# so its time in the log is what parsing that header costs; times the number of
# objects whose dependency list (ninja -t deps) names it, that is what the
# header costs the build. The standard headers a header includes count in its
# time, so for sources that get them from a precompiled header the figure is an
# upper bound; it ranks, it does not add up.
#
# Only a build that compiled is worth reading: with a warm compiler cache the
# times are cache look-ups. For figures, build with an empty cache
# (CCACHE_DIR=$(mktemp -d)) or CCACHE_DISABLE=1, in a fresh build folder.
set -euo pipefail
build=${1:?usage: compile_cost.sh <build folder> [n]}
n=${2:-10}
log=$build/.ninja_log
[ -f "$log" ] || { echo "no $log" >&2; exit 1; }

# The last record of each output (the log appends a line per rebuild).
latest=$(awk -F'\t' 'NR > 1 { t[$4] = $2 - $1 } END { for (o in t) printf "%s\t%s\n", t[o], o }' "$log")

echo "== $n costliest translation units (seconds)"
printf '%s\n' "$latest" | grep -v '/header_check/' | grep '\.o$' | sort -rn | awk -v n="$n" 'NR <= n' |
  awk -F'\t' '{ printf "%7.1f  %s\n", $1 / 1000, $2 }'

echo "== all compilations: count, seconds"
printf '%s\n' "$latest" | grep '\.o$' | awk -F'\t' '
  { kind = ($2 ~ /\/header_check\//) ? "header check" : "compile"; s[kind] += $1; c[kind]++ }
  END { for (k in s) printf "%-13s %5d %9.1f\n", k, c[k], s[k] / 1000 }'

# Header -> parse time (ms), through the generated check source naming it.
parse=$(printf '%s\n' "$latest" | grep '/header_check/.*\.o$' | while IFS=$'\t' read -r ms out; do
  id=$(basename "$out" .cpp.o)
  src=$build/header_check/$id.cpp
  [ -f "$src" ] && printf '%s\t%s\n' "$ms" "$(sed -n 's/^#include "\(.*\)"$/\1/p' "$src")"
done || true)

# Header -> number of objects (not header checks) whose dependencies name it.
uses=$(ninja -C "$build" -t deps 2>/dev/null | awk '
  /^[^ ].*: #deps/ { skip = ($1 ~ /\/header_check\//); next }
  /^    / && !skip { h = $1; if (match(h, /\/src\/.*\.hpp$/)) { print substr(h, RSTART + 5) } }' |
  sort | uniq -c | awk '{ printf "%s\t%s\n", $2, $1 }' || true)

# A build without the header check (the release build) has no parse times.
if [ -n "$parse" ]; then
  echo "== $n costliest headers: parse seconds alone x objects including it = seconds"
  join -t $'\t' -1 2 -2 1 <(printf '%s\n' "$parse" | sort -t $'\t' -k2,2) <(printf '%s\n' "$uses" | sort -t $'\t' -k1,1) |
    awk -F'\t' '{ printf "%.1f\t%.2f\t%d\t%s\n", $2 * $3 / 1000, $2 / 1000, $3, $1 }' | sort -rn | awk -v n="$n" 'NR <= n' |
    awk -F'\t' '{ printf "%7.1f  = %5.2f x %3d  %s\n", $1, $2, $3, $4 }'
fi

# The critical path: the chain of steps, each waiting on the one before, whose
# times add up to the most (each step's time as the log has it). However many
# cores the build had, it could not end sooner; against the build's wall time
# it says whether more cores or smaller batches would help. Nodes the log does
# not know (phony targets, sources) are looked through to the steps behind them.
ninja -C "$build" -t graph 2>/dev/null | awk -v logf="$log" '
  BEGIN {
    FS = "\t"
    while ((getline line < logf) > 0) {
      if (line ~ /^#/) continue
      split(line, f, "\t"); start[f[4]] = f[1]; fin[f[4]] = f[2]
    }
    FS = " "
  }
  /^"0x[0-9a-f]+" \[label=/ {
    id = $1; gsub(/"/, "", id)
    if (match($0, /label="[^"]*"/)) name[id] = substr($0, RSTART + 7, RLENGTH - 8)
    next
  }
  /^"0x[0-9a-f]+" -> "0x[0-9a-f]+"/ {
    a = $1; b = $3; gsub(/"/, "", a); gsub(/"/, "", b)
    into[b] = into[b] " " a
  }
  function own(id) { return ((id in name) && (name[id] in fin)) ? fin[name[id]] - start[name[id]] : 0 }
  # The longest chain ending at id, remembered; via[id] is its step before.
  function chain(id,    n, k, parts, c, best) {
    if (id in memo) return memo[id]
    memo[id] = 0
    best = 0; via[id] = ""
    n = split(into[id], parts, " ")
    for (k = 1; k <= n; k++) {
      c = chain(parts[k])
      if (c > best) { best = c; via[id] = parts[k] }
    }
    memo[id] = best + own(id)
    return memo[id]
  }
  END {
    last = ""; longest = -1; first = -1; end = 0
    for (id in name) if (name[id] in fin) {
      c = chain(id)
      if (c > longest) { last = id; longest = c }
      s = start[name[id]] + 0; e = fin[name[id]] + 0
      if (first < 0 || s < first) first = s
      if (e > end) end = e
    }
    printf "== critical path (seconds; the build'"'"'s wall time %.1f)\n", (end - first) / 1000
    for (node = last; node != ""; node = via[node])
      if (own(node) > 0) printf "%7.1f  %s\n", own(node) / 1000, name[node]
    printf "%7.1f  in all\n", longest / 1000
  }'
