#!/usr/bin/env python3
"""Checks igam and igamc against mpmath where a is large and x near it (a from 200 to 1e6,
x = a (1 + t), |t| <= 0.3, with t down to 1e-12), in units in the last place, for one or more
builds side by side; per a, the largest and mean error where the function is below 1/2 (its small
side) and above it.

usage: bench/igam_temme_accuracy.py [--points N] [--jobs J] [velmo ...]   (default build/velmo, N = 60)
"""
import math, multiprocessing, os, random, sys
from benchlib import take_option
from igam_accuracy import run_velmo, ulp_error

import mpmath as mp

here = os.path.dirname(os.path.abspath(__file__))
args = sys.argv[1:]
points = int(take_option(args, "--points", 60))
jobs = int(take_option(args, "--jobs", 3))
velmos = args or [os.path.join(here, "..", "build", "velmo")]
rng = random.Random(20261218)
A_GRID = [200, 237.5, 1000.25, 12345.678, 1e5 + 0.5, 1e6]


def upper_fraction(a, x):
    """Q(a, x) for x > a by Legendre's continued fraction (modified Lentz), where mpmath's own
    gammainc does not settle."""
    tiny = mp.mpf(10) ** (-mp.mp.dps * 3)
    b = x + 1 - a
    c, d = 1 / tiny, 1 / b
    h = d
    for i in range(1, 10**6):
        an = -i * (i - a)
        b += 2
        d = an * d + b
        c = b + an / c
        d = 1 / d
        delta = d * c
        h *= delta
        if abs(delta - 1) < mp.mpf(10) ** (-mp.mp.dps + 3):
            break
    return mp.exp(-x + a * mp.log(x) - mp.loggamma(a)) * h


def ref_job(job):
    name, a, v = job
    mp.mp.dps = 40
    A, X = mp.mpf(a), mp.mpf(v)
    try:
        q = mp.gammainc(A, X, mp.inf, regularized=True)
        p = mp.gammainc(A, 0, X, regularized=True)
    except mp.libmp.NoConvergence:
        q = upper_fraction(A, X)
        p = 1 - q
    return p if name == "igam" else q


def smallside(a, t):
    return a * (t - math.log1p(t))


def draw(a):
    xs = []
    for _ in range(points):
        u = rng.random()
        if u < 0.6:
            t = rng.uniform(-0.3, 0.3)
        elif u < 0.9:  # where the small side nears the least doubles
            t = rng.choice((-1, 1)) * math.sqrt(rng.uniform(0, 1400 / a))
        else:
            t = rng.choice((-1, 1)) * 10 ** rng.uniform(-12, -2)
        if abs(t) <= 0.3 and smallside(a, t) < 700:
            xs.append(a * (1 + t))
    return xs


def main():
    mp.mp.dps = 40
    cases = []
    for a in A_GRID:
        xs = draw(a)
        cases += [("igam", a, xs), ("igamc", a, xs)]
    results = [run_velmo(v, cases) for v in velmos]
    jobsl = [(n, a, x) for n, a, xs in cases for x in xs]
    with multiprocessing.Pool(jobs) as pool:
        refs = pool.map(ref_job, jobsl, chunksize=10)
    it = iter(refs)
    print("function  a           side   " + "".join("%-22s" % ("max/mean ulp " + str(i)) for i in range(len(velmos))))
    for ci, (name, a, xs) in enumerate(cases):
        r = [next(it) for _ in xs]
        for side, keep in (("small", lambda v: v < 0.5), ("large", lambda v: v >= 0.5)):
            idx = [i for i, v in enumerate(r) if keep(float(v)) and float(v) > 2.2250738585072014e-308]
            line = "%-9s %-11g %-6s " % (name, a, side)
            for res in results:
                errs = [ulp_error(res[ci][i], r[i]) for i in idx]
                line += "%-22s" % ("%.2f / %.2f (%d)" % (max(errs or [0]), sum(errs) / max(1, len(errs)), len(errs)))
            print(line, flush=True)


if __name__ == "__main__":
    main()
