#!/bin/bash
# Compiler launcher of the header check: the compile line comes with
# -fsyntax-only, so the compiler parses and checks the header and writes its
# dependency file but no object; this leaves an empty file where the object
# would be, so the build tool sees the step done and reruns it only when a
# header it read changes. Any further launcher (ccache, a slot limiter) comes
# after this one on the command line and is run as it is.
#
# --emit-parsed=<file> (taken off the line) turns the same check into writing
# the header's parsed form to <file>, a precompiled header that the checks of
# the headers including this one start from. It is written under a temporary
# name and moved into place only when the compile succeeded, so a failed check
# never leaves a file that a later build would take as done.
out=
parsed=
prev=
args=()
for arg in "$@"; do
  case $arg in
    --emit-parsed=*) parsed=${arg#--emit-parsed=}; continue ;;
  esac
  if [ "$prev" = "-o" ]; then out=$arg; fi
  args+=("$arg")
  prev=$arg
done
if [ -z "$parsed" ]; then
  "${args[@]}" || exit $?
else
  # The same line, with the source read as a header and the parsed form as
  # the output; the source is the line's last word.
  last=$((${#args[@]} - 1))
  line=()
  prev=
  for ((i = 0; i < last; i++)); do
    arg=${args[i]}
    if [ "$prev" = "-o" ]; then
      arg=$parsed.part
    elif [ "$arg" = "-fsyntax-only" ]; then
      line+=(-Xclang -fno-pch-timestamp)
      prev=$arg
      continue
    fi
    line+=("$arg")
    prev=${args[i]}
  done
  line+=(-x c++-header "${args[last]}")
  rm -f "$parsed.part"
  "${line[@]}"
  rc=$?
  if [ $rc -ne 0 ]; then
    rm -f "$parsed.part" "$parsed"
    exit $rc
  fi
  mv -f "$parsed.part" "$parsed"
fi
[ -n "$out" ] && : > "$out"
exit 0
