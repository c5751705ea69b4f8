#!/usr/bin/env python3
"""suite_cpu.py <build folder> [-j N] [-R regex] [--env VAR=VALUE ...] [--out file.tsv]

Runs the build's ctest entries (every one, or those matching -R) N at a time
and prints what each cost in processor seconds (user + system of the entry
and every process it waited for), the total, and the entries over 90 s of
the wall clock.

Processor time rather than the wall: on a shared machine an entry's wall time
grows with the load, its processor time far less, and the sum over the suite is
what a machine of few cores has to spend. ctest reports only wall times.

The entries run with the environment ctest would give them (ENVIRONMENT,
ENVIRONMENT_MODIFICATION's set and unset, WORKING_DIRECTORY); --env adds to it, as
LP_NUM_THREADS=2 to give the software renderer the threads it takes on a
2-core machine. PASS_REGULAR_EXPRESSION is honoured; other properties are not
(no entry of this build uses them).
"""
import argparse
import json
import os
import re
import subprocess
import sys
import tempfile
import threading
import time


def entry_env(test, extra):
    env = dict(os.environ)
    for prop in test.get("properties", []):
        if prop["name"] == "ENVIRONMENT":
            for item in prop["value"]:
                k, _, v = item.partition("=")
                env[k] = v
    for prop in test.get("properties", []):
        if prop["name"] == "ENVIRONMENT_MODIFICATION":
            for item in prop["value"]:
                k, _, rest = item.partition("=")
                op, _, v = rest.partition(":")
                if op == "unset":
                    env.pop(k, None)
                elif op == "set":
                    env[k] = v
                else:
                    # No entry of this build uses the other operations; one
                    # that did would run in an environment ctest does not give.
                    sys.exit(f"{test['name']}: ENVIRONMENT_MODIFICATION '{op}' is not handled")
    env.update(extra)
    return env


def prop_of(test, name):
    for prop in test.get("properties", []):
        if prop["name"] == name:
            return prop["value"]
    return None


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("build")
    ap.add_argument("-j", type=int, default=os.cpu_count())
    ap.add_argument("-R", default="")
    ap.add_argument("--env", action="append", default=[])
    ap.add_argument("--out", default="")
    a = ap.parse_args()
    listing = subprocess.run(["ctest", "--show-only=json-v1"], cwd=a.build, check=True, capture_output=True, text=True)
    tests = [t for t in json.loads(listing.stdout)["tests"] if re.search(a.R, t["name"])]
    extra = dict(e.split("=", 1) for e in a.env)
    results = []
    lock = threading.Lock()
    queue = list(tests)
    started = time.monotonic()

    def worker():
        while True:
            with lock:
                if not queue:
                    return
                test = queue.pop(0)
            with tempfile.TemporaryFile() as out:
                t0 = time.monotonic()
                p = subprocess.Popen(test["command"], cwd=prop_of(test, "WORKING_DIRECTORY") or a.build,
                                     env=entry_env(test, extra), stdout=out, stderr=subprocess.STDOUT)
                _, status, usage = os.wait4(p.pid, 0)
                p.returncode = os.waitstatus_to_exitcode(status)
                wall = time.monotonic() - t0
                out.seek(0)
                text = out.read().decode(errors="replace")
            ok = p.returncode == 0
            regex = prop_of(test, "PASS_REGULAR_EXPRESSION")
            if regex:
                ok = any(re.search(r, text, re.DOTALL) for r in ([regex] if isinstance(regex, str) else regex))
            with lock:
                results.append((test["name"], usage.ru_utime + usage.ru_stime, wall, ok))
                if not ok:
                    print(f"FAILED {test['name']}\n{text[-3000:]}", file=sys.stderr)

    threads = [threading.Thread(target=worker) for _ in range(a.j)]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    total_wall = time.monotonic() - started
    results.sort(key=lambda r: -r[1])
    if a.out:
        with open(a.out, "w") as f:
            for name, cpu, wall, ok in results:
                f.write(f"{name}\t{cpu:.1f}\t{wall:.1f}\t{'ok' if ok else 'FAILED'}\n")
    for name, cpu, wall, ok in results[:40]:
        print(f"{cpu:8.1f} cpu s {wall:7.1f} wall s  {name}{'' if ok else '  FAILED'}")
    cpu_sum = sum(r[1] for r in results)
    over = [r for r in results if r[2] > 90]
    print(f"{len(results)} entries, {sum(1 for r in results if not r[3])} failed; "
          f"processor {cpu_sum:.0f} s; wall {total_wall:.0f} s at -j {a.j}; {len(over)} over 90 s of the wall")
    return 0 if all(r[3] for r in results) else 1


if __name__ == "__main__":
    sys.exit(main())
