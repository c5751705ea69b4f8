#!/usr/bin/env bash
# unit_cpu.sh <build folder> <object> [compiler flags...]: compiles one object of
# the build again, alone, without the compiler cache and the launchers, and
# prints the compiler's CPU seconds (user, system) and the object's name.
#
# <object> is a part of the object's path as the build names it (say
# vanto_skin.dir/Unity/unity_2_ or header_check/game_game_state_hpp); the first
# compile line of compile_commands.json whose object matches is used. Further
# arguments go to the compiler after the build's own flags, to compare a flag
# against the build's (-ftime-trace writes <object>.json beside the output, in
# a temporary folder this script names).
#
# CPU seconds rather than wall: on a shared machine the wall time of a step (and
# .ninja_log's) grows with the load, its CPU time far less. Compare two forms
# side by side, at the same load, and say the load beside the figures.
set -euo pipefail
build=${1:?usage: unit_cpu.sh <build folder> <object> [flags...]}
object=${2:?usage: unit_cpu.sh <build folder> <object> [flags...]}
shift 2
db=$build/compile_commands.json
[ -f "$db" ] || { echo "no $db (configure the build first)" >&2; exit 1; }
line=$(python3 - "$db" "$object" <<'EOF'
import json, shlex, sys
for entry in json.load(open(sys.argv[1])):
    args = shlex.split(entry["command"])
    out = args[args.index("-o") + 1] if "-o" in args else ""
    if sys.argv[2] in out:
        # Drop the launchers (ccache, the syntax-only wrapper) ahead of the compiler.
        while args and args[0].endswith(".sh"):
            args.pop(0)
        print(entry["directory"])
        print(shlex.join(args))
        break
else:
    sys.exit(f"no object matching {sys.argv[2]!r} in {sys.argv[1]}")
EOF
)
dir=$(printf '%s\n' "$line" | sed -n 1p)
cmd=$(printf '%s\n' "$line" | sed -n 2p)
tmp=$(mktemp -d)
# The folder stays only when it holds a trace to read.
trap 'ls "$tmp"/*.json >/dev/null 2>&1 || rm -rf "$tmp"' EXIT
eval "set -- $cmd \"\$@\""
args=()
prev=
for arg in "$@"; do
  if [ "$prev" = "-o" ]; then arg=$tmp/unit.o; fi
  args+=("$arg")
  prev=$arg
done
cd "$dir"
/usr/bin/time -f "%U %S" -o "$tmp/time" "${args[@]}" >/dev/null
printf '%s %s  %s\n' "$(cut -d' ' -f1 "$tmp/time")" "$(cut -d' ' -f2 "$tmp/time")" "$object"
ls "$tmp"/*.json >/dev/null 2>&1 && echo "trace: $(ls "$tmp"/*.json)"
exit 0
