#!/usr/bin/env python3
"""Every builtin call of tools/extreme_args.py's table, with Ctrl-C raised some polls in: what each
took (time, growth of the peak resident memory) and how it ended (returned, refused, stopped).
The chunks run one process each (at most `jobs` at once) under a timeout; a chunk cut off names
the call it was in. Printed at the end: the calls over a second, those whose peak grew past
`--mb`, the failed checks and the cut-off calls.

usage: bench/extreme_args.py [--tests build/velmo_tests] [--chunks 40] [--jobs 2] [--timeout 120]
                             [--mb 512] [--out extreme.tsv]"""
import argparse, os, subprocess, sys
from concurrent.futures import ThreadPoolExecutor

here = os.path.dirname(os.path.abspath(__file__))


def run_chunk(tests, i, n, timeout):
    env = dict(os.environ, VELMO_EXTREME_ROWS="%d/%d" % (i, n))
    cmd = [tests, "--gtest_filter=ExtremeArgsTest.*"]
    try:
        p = subprocess.run(cmd, env=env, capture_output=True, text=True, timeout=timeout)
        return i, p.stdout, p.returncode, False
    except subprocess.TimeoutExpired as e:
        out = e.stdout.decode() if isinstance(e.stdout, bytes) else (e.stdout or "")
        return i, out, None, True


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--tests", default=os.path.join(here, "..", "build", "velmo_tests"))
    ap.add_argument("--chunks", type=int, default=40)
    ap.add_argument("--jobs", type=int, default=2)
    ap.add_argument("--timeout", type=float, default=120)
    ap.add_argument("--mb", type=int, default=512)
    ap.add_argument("--out", default=None)
    a = ap.parse_args()
    rows, failures, cut = [], [], []
    with ThreadPoolExecutor(a.jobs) as pool:
        for i, out, rc, timed_out in pool.map(lambda i: run_chunk(a.tests, i, a.chunks, a.timeout), range(a.chunks)):
            last = None
            for line in out.splitlines():
                if line.startswith("extreme\t"):
                    f = line.split("\t")
                    rows.append(f)
                    last = int(f[1])
                elif "Failure" in line or line.startswith("  ") and ": " in line and "Which is" not in line:
                    failures.append("chunk %d: %s" % (i, line.strip()))
            if timed_out:
                cut.append("chunk %d cut off after row %s" % (i, last))
            elif rc:
                failures.append("chunk %d exited with %s" % (i, rc))
    if a.out:
        with open(a.out, "w") as f:
            for r in rows:
                f.write("\t".join(r[1:]) + "\n")
    outcomes = {}
    for r in rows:
        outcomes[r[5]] = outcomes.get(r[5], 0) + 1
    print("%d calls: %s" % (len(rows), ", ".join("%d %s" % (v, k) for k, v in sorted(outcomes.items()))))
    slow = [r for r in rows if float(r[3].split()[0]) > 1000]
    big = [r for r in rows if int(r[4].split()[0]) > a.mb]
    print("over a second: %d" % len(slow))
    for r in sorted(slow, key=lambda r: -float(r[3].split()[0])):
        print("  %s  %s  %s  %s" % (r[3], r[4], r[2], r[5]))
    print("peak grew past %d MB: %d" % (a.mb, len(big)))
    for r in sorted(big, key=lambda r: -int(r[4].split()[0])):
        print("  %s  %s  %s  %s" % (r[4], r[3], r[2], r[5]))
    print("failed checks: %d" % len(failures))
    for f in failures[:200]:
        print("  " + f)
    print("cut off: %d" % len(cut))
    for c in cut:
        print("  " + c)
    return 1 if failures or cut else 0


if __name__ == "__main__":
    sys.exit(main())
