#!/usr/bin/env python3
"""compile_alone.py <build folder> [-j N] <source.cpp ...>

Unity batches hide a source's missing includes (an earlier source of the batch
brought them in); this compiles each named source alone, syntax only, with the
flags of the build entry that compiles it (its unity batch or its own entry,
from the build's compile_commands.json), and prints the first errors of each
that fails. Exit status 1 when any fails.
"""
import argparse
import concurrent.futures as cf
import json
import os
import shlex
import subprocess
import sys


# The batches that include sources: CMake's unity batches (by absolute path)
# and the fuzz replay's own (by file name, found through the entry's -I folders).
BATCH_FOLDERS = ("/Unity/", "/fuzz_replay_batches/")


def included_source(entry, name):
    if os.path.isabs(name):
        return os.path.realpath(name)
    args = shlex.split(entry["command"])
    folders = [a[2:] for a in args if a.startswith("-I") and len(a) > 2]
    folders += [args[i + 1] for i, a in enumerate(args[:-1]) if a == "-I"]
    for folder in [os.path.dirname(entry["file"])] + folders:
        path = os.path.join(entry["directory"], folder, name)
        if os.path.exists(path):
            return os.path.realpath(path)
    return None


def owners(build):
    found = {}
    for e in json.load(open(os.path.join(build, "compile_commands.json"))):
        f = e["file"]
        if any(b in f for b in BATCH_FOLDERS):
            for line in open(f):
                if line.startswith('#include "'):
                    source = included_source(e, line.split('"')[1])
                    if source:
                        found.setdefault(source, e)
        else:
            found.setdefault(os.path.realpath(f), e)
    return found


def alone(entry, source):
    cmd = shlex.split(entry["command"])
    i = cmd.index("-o")
    cmd = cmd[:i] + cmd[i + 2:]
    j = cmd.index("-c")
    cmd = cmd[:j] + ["-fsyntax-only", source]
    # Sanitizers change no parse; leaving them out keeps the check cheap.
    cmd = [x for x in cmd if not x.startswith(("-fsanitize", "-fno-sanitize")) and x != "-fno-omit-frame-pointer"]
    return subprocess.run(cmd, cwd=entry["directory"], capture_output=True, text=True)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("build")
    ap.add_argument("-j", type=int, default=3)
    ap.add_argument("sources", nargs="+")
    args = ap.parse_args()
    found = owners(args.build)
    failed = 0

    def one(path):
        source = os.path.realpath(path)
        entry = found.get(source)
        if entry is None:
            return path, None
        return path, alone(entry, source)

    with cf.ThreadPoolExecutor(args.j) as ex:
        for path, r in ex.map(one, args.sources):
            if r is None:
                print(f"{path}: no build entry compiles it")
                failed += 1
            elif r.returncode != 0:
                failed += 1
                lines = [l for l in r.stderr.splitlines() if "error:" in l or "warning:" in l]
                print(f"{path}: fails alone\n  " + "\n  ".join(lines[:6]))
    print(f"{len(args.sources)} checked, {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
