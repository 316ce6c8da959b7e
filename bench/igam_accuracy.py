#!/usr/bin/env python3
"""Checks igam, igamc and igami against mpmath at 40 digits, offline, in units in the last place,
for one or more builds side by side (a column each, on the same points).

usage: bench/igam_accuracy.py [--points N] [--jobs J] [velmo ...]   (default build/velmo, N = 300)

For each a of a grid from 1 to 1e6 (and a few below 1 and past 1e6, which the fast form leaves
to the general routines), N points of x: half near the median (a + t sqrt(a), t uniform in
[-10, 10]), and the rest log-uniform from 1e-300 up to a hundredth of a (tiny x), uniform in
[0, 3a + 10) (the bench's shape for small a) and log-uniform up to 1e3 a (far tails). igami takes
probabilities log-uniform from 1e-300 to 1/2 and their complements. Per function and range of a it
prints the largest error in units in the last place of the exact value (results below the least
normal double measured in that least normal's units) and the mean.
"""
import math, multiprocessing, os, random, sys, tempfile
from benchlib import run_script_on, take_option

import mpmath as mp

here = os.path.dirname(os.path.abspath(__file__))
args = sys.argv[1:]
points = int(take_option(args, "--points", 300))
jobs = int(take_option(args, "--jobs", 3))
cpu = int(take_option(args, "--cpu", min(os.sched_getaffinity(0))))
velmos = args or [os.path.join(here, "..", "build", "velmo")]
rng = random.Random(20261217)
A_GRID = [0.25, 0.5, 1, 1.5, 2.5, 4.75, 10, 33.3, 120, 199, 450, 2000, 1e4, 1e5, 1e6, 3e6]


def draw(a):
    xs = []
    for _ in range(points // 2):
        xs.append(a + rng.uniform(-10, 10) * math.sqrt(a))
    for _ in range(points // 6):
        xs.append(10 ** rng.uniform(-300, math.log10(a / 100)))
        xs.append(rng.uniform(0, 3 * a + 10))
        xs.append(a * 10 ** rng.uniform(0, 3))
    return [x for x in xs if x > 0]


def draw_p():
    ps = [10 ** rng.uniform(-300, math.log10(0.5)) for _ in range(points // 2)]
    return ps + [1 - p for p in ps[: points // 4]]


def ref_job(job):
    name, a, v = job
    mp.mp.dps = 40
    A, V = mp.mpf(a), mp.mpf(v)
    lower = name == "igam"
    for first in (lower, not lower):
        try:
            v = mp.gammainc(A, 0, V, regularized=True) if first else mp.gammainc(A, V, mp.inf, regularized=True)
        except mp.libmp.NoConvergence:
            continue
        # The complement where only the other one settles (where both are far from 0).
        return v if first == lower else 1 - v
    with mp.workdps(60):
        v = mp.gammainc(A, 0, V, regularized=True, maxterms=10**7)
        return v if lower else 1 - v


def ulp_error(got, ref):
    if math.isnan(got):
        return math.inf
    ref = mp.mpf(ref)
    r = abs(float(ref))
    unit = math.ulp(max(r, 2.2250738585072014e-308))
    return float(abs(mp.mpf(got) - ref) / unit)


def run_velmo(velmo, cases):
    """cases: list of (name, a, xs); returns the list of result lists."""
    d = tempfile.mkdtemp()
    script = os.path.join(d, "acc.vm")
    outs = []
    with open(script, "w") as f:
        for i, (name, a, xs) in enumerate(cases):
            out = os.path.join(d, "o%d.txt" % i)
            outs.append(out)
            f.write("acc_x = [%s];\n" % ", ".join(repr(x) for x in xs))
            f.write("acc_y = %s(%r, acc_x);\n" % (name, a))
            f.write('acc_f = fopen("%s", "w");\n' % out)
            f.write('for acc_k = 1:%d, fprintf(acc_f, "%%.17g\\n", acc_y[acc_k]); end\n' % len(xs))
            f.write("close(acc_f);\n")
        f.write("4242\n")
    run_script_on(velmo, script, cpu, 600)
    return [[float(l) for l in open(o).read().split()] for o in outs]


def main():
    cases = []
    for a in A_GRID:
        xs = draw(a)
        cases.append(("igam", a, xs))
        cases.append(("igamc", a, xs))
    for a in A_GRID:
        cases.append(("igami", a, draw_p()))
    results = [run_velmo(v, cases) for v in velmos]
    jobsl = [(n, a, x) for n, a, xs in cases if n != "igami" for x in xs]
    with multiprocessing.Pool(jobs) as pool:
        refs = pool.map(ref_job, jobsl, chunksize=50)
    it = iter(refs)
    print("function  a          " + "".join("%-24s" % ("max/mean ulp " + str(i)) for i in range(len(velmos))))
    for ci, (name, a, xs) in enumerate(cases):
        cols = []
        if name == "igami":
            # The x each build gives is checked by Q(a, x) against the probability: the error in
            # x is measured in its own last place through dQ/dx.
            mp.mp.dps = 40
            for res in results:
                errs = []
                for p, got in zip(xs, res[ci]):
                    if not (got > 0 and math.isfinite(got)):
                        errs.append(0 if got == 0 and p == 1 else math.inf)
                        continue
                    X = mp.mpf(got)
                    A = mp.mpf(a)
                    q = mp.gammainc(A, X, mp.inf, regularized=True)
                    dq = mp.exp(-X + (A - 1) * mp.log(X) - mp.loggamma(A))
                    if dq == 0:
                        continue
                    errs.append(float(abs(q - p) / dq / math.ulp(got)))
                cols.append(errs)
        else:
            r = [next(it) for _ in xs]
            cols = [[ulp_error(g, rr) for g, rr in zip(res[ci], r)] for res in results]
        line = "%-9s %-10g " % (name, a)
        for errs in cols:
            finite = [e for e in errs if math.isfinite(e)]
            bad = len(errs) - len(finite)
            line += "%-24s" % ("%.2f / %.2f%s" % (max(finite or [0]), sum(finite) / max(1, len(finite)),
                                                  " (%d nan)" % bad if bad else ""))
        print(line, flush=True)


if __name__ == "__main__":
    main()
