#!/bin/sh
# Compiler launcher of the header check: the compile line comes with
# -fsyntax-only, so the compiler parses and checks the header and writes its
# dependency file but no object; this leaves an empty file where the object
# would be, so the build tool sees the step done and reruns it only when a
# header it read changes. Any further launcher (ccache, a slot limiter) comes
# after this one on the command line and is run as it is.
out=
prev=
for arg in "$@"; do
  if [ "$prev" = "-o" ]; then out=$arg; fi
  prev=$arg
done
"$@" || exit $?
[ -n "$out" ] && : > "$out"
exit 0
