#!/usr/bin/env python3
"""Checks incbet against mpmath (50 digits) for large parameters (a, b from 1e3 to 1e6) with x
within 30 standard deviations of the mean, in units in the last place, for one or more builds:
each x and its complement incbet(b, a, 1 - x); the largest error on each side of 1/2, and the
worst points where the uniform expansion holds (|a - (a + b) x| <= 0.03 min(a, b)) and elsewhere.
The reference is the continued fraction for I_x(a, b) on its converging side (mpmath's betainc
does not settle here).

usage: bench/incbet_large_accuracy.py [--cpu K] [velmo ...]   (N=points per pair in the
environment, default 40; default build/velmo)
"""
import math, os, sys, random, tempfile, multiprocessing
from benchlib import run_script_on, take_option
import mpmath as mp

here = os.path.dirname(os.path.abspath(__file__))

def cf(a, b, x):
    a, b, x = mp.mpf(a), mp.mpf(b), mp.mpf(x)
    c = mp.mpf(1); d = 1 / (1 - (a + b) * x / (a + 1)); h = d
    for m in range(1, 10**6):
        aa = m * (b - m) * x / ((a + 2*m - 1) * (a + 2*m))
        d = 1 / (1 + aa * d); c = 1 + aa / c; h *= d * c
        aa = -(a + m) * (a + b + m) * x / ((a + 2*m) * (a + 2*m + 1))
        d = 1 / (1 + aa * d); c = 1 + aa / c; delta = d * c; h *= delta
        if abs(delta - 1) < mp.mpf(10) ** -45: break
    lf = a * mp.log(x) + b * mp.log1p(-x) + mp.loggamma(a + b) - mp.loggamma(a) - mp.loggamma(b)
    return mp.exp(lf) * h / a

def ref(job):
    a, b, x = job
    mp.mp.dps = 50
    X = mp.mpf(x)
    if X < (mp.mpf(a) + 1) / (mp.mpf(a) + b + 2): return cf(a, b, x)
    return 1 - cf(b, a, 1 - X)

def ulp(got, r):
    if math.isnan(got): return math.inf
    rr = abs(float(r)); u = math.ulp(max(rr, 2.2250738585072014e-308))
    return float(abs(mp.mpf(got) - r) / u)

GRID = [(1e3, 1e3), (1e3, 3.7e3), (2.5e4, 1e3), (1e4, 1e4), (1.2345e5, 6.789e4), (1e6, 1e6), (1e6, 2e3), (3e5, 1e6), (7.77e5, 1.1e4)]

def cases_of(n):
    rng = random.Random(7); cases = []
    for a, b in GRID:
        m = a / (a + b); sd = math.sqrt(a * b / ((a + b) ** 2 * (a + b + 1)))
        for _ in range(n):
            t = rng.choice([rng.uniform(-30, 30), rng.uniform(-3, 3), rng.choice((-1,1))*rng.uniform(15,30)])
            x = m + t * sd
            if 0 < x < 1: cases += [(a, b, x), (b, a, 1 - x)]
    return cases

def main():
    cases = cases_of(int(os.environ.get("N", 40)))
    with multiprocessing.Pool(3) as p: refs = p.map(ref, cases)
    args = sys.argv[1:]
    cpu = int(take_option(args, "--cpu", min(os.sched_getaffinity(0))))
    d = tempfile.mkdtemp()
    for v in args or [os.path.join(here, "..", "build", "velmo")]:
        script = os.path.join(d, "s.vm"); out = os.path.join(d, "o.txt")
        with open(script, "w") as f:
            f.write('f = fopen("%s", "w");\n' % out)
            for a, b, x in cases: f.write('fprintf(f, "%%.17g\\n", incbet(%r, %r, %r));\n' % (a, b, x))
            f.write("close(f);\n4242\n")
        run_script_on(v, script, cpu, 600)
        vals = [float(l) for l in open(out)]
        worst = {}
        for (a, b, x), r, g in zip(cases, refs, vals):
            side = "I<1/2" if r < 0.5 else "I>1/2"
            e = ulp(g, r)
            w = worst.setdefault(side, (0, None))
            if e > w[0]: worst[side] = (e, (a, b, x))
        print(v, {k: (round(e, 2), c) for k, (e, c) in worst.items()})
        errs=[]
        for (a, b, x), r, g in zip(cases, refs, vals):
            l = a - (a + b) * x
            big = abs(l) <= 0.03 * min(a, b)
            errs.append((ulp(g, r), big, a, b, x))
        for big in (True, False):
            es=sorted([e for e in errs if e[1]==big], reverse=True)[:4]
            print("  large-expansion" if big else "  elsewhere", [(round(e[0],2), e[2], e[3], e[4]) for e in es])

if __name__ == "__main__":
    main()
