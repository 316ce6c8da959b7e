#!/usr/bin/env python3
"""The complex kernels against mpmath, offline, in units in the last place of each part of the
exact value: the inverse functions on both sides of their cuts (the zero part +0 and -0), and
powers z^w and a^w whose exponent makes abs(w log z) large (up to 1e6) while the value stays a
finite double.

usage: bench/complex_accuracy.py [--points N] [--jobs J] [--only NAME,...] [build-dir]
       (default: 20000 points per row, three processes, build/)

It links bench/complex_driver.cpp against the build's core library. For each row: how many
results lie beyond 4 ulp in a part, the 99th percentile and the largest error. The cut points'
magnitudes are log-uniform from 1e-300 to 1e300 on the axis that holds the function's cut, with
a zero part of either sign, which names the side (C99's Annex G).
"""
import math, multiprocessing, os, random, struct, subprocess, sys, tempfile
from benchlib import take_option
import mpmath as mp

here = os.path.dirname(os.path.abspath(__file__))
args = sys.argv[1:]
points = int(take_option(args, "--points", 20000))
jobs = int(take_option(args, "--jobs", 3))
only = take_option(args, "--only", "")
build = args[0] if args else os.path.join(here, "..", "build")

TINY = mp.mpf(2) ** -2200

# The function, mpmath's, and the axis that holds its cut ("re": the real axis, the imaginary part a zero).
CUTS = [
    ("asin", mp.asin, "re"), ("acos", mp.acos, "re"), ("atan", mp.atan, "im"),
    ("asinh", mp.asinh, "im"), ("acosh", mp.acosh, "re"), ("atanh", mp.atanh, "re"),
    ("ln", mp.log, "re"), ("sqrt", mp.sqrt, "re"),
]
FNS = {name: fn for name, fn, _ in CUTS}

def log_uniform(rng, lo, hi):
    return math.exp(rng.uniform(math.log(lo), math.log(hi)))

def cut_points(rng, axis, n):
    pts = []
    for _ in range(n):
        m = log_uniform(rng, 1e-300, 1e300) * rng.choice((1, -1))
        zero = rng.choice((0.0, -0.0))
        pts.append((m, zero, 0.0, 0.0) if axis == "re" else (zero, m, 0.0, 0.0))
    return pts

def mp_part(v):
    return TINY if v == 0.0 else mp.mpf(v)

def on_cut(name, x, y):
    """f(x + yi) with a zero part read as 2^-2200 above the cut, and below it by the functions'
    symmetries: f(conj z) = conj f(z) for every one; asinh and atan, whose cuts lie on the
    imaginary axis, are odd too, so f(-0 + yi) = -conj f(+0 + yi). (mpmath's acosh takes the
    segment (-1, 1) from above on both sides.)"""
    w = FNS[name](mp.mpc(mp_part(x), mp_part(y)))
    if y == 0.0 and math.copysign(1.0, y) < 0:
        w = mp.conj(w)
    if x == 0.0 and math.copysign(1.0, x) < 0:
        w = -mp.conj(w)
    return w

def power_points(rng, n, real_base):
    """Bases with parts from 1e-5 to 1e5 and exponents for which w log z has a size log-uniform
    up to 1e6 and a real part within +-700."""
    pts = []
    with mp.workdps(30):
        while len(pts) < n:
            x = log_uniform(rng, 1e-5, 1e5) * rng.choice((1, -1))
            y = 0.0 if real_base else log_uniform(rng, 1e-5, 1e5) * rng.choice((1, -1))
            L = mp.log(mp.mpc(x, y))
            size = log_uniform(rng, 1.0, 1e6)
            re = rng.uniform(-min(700.0, size), min(700.0, size))
            im = math.sqrt(max(size * size - re * re, 0.0)) * rng.choice((1, -1))
            w = mp.mpc(re, im) / L
            pts.append((x, y, float(w.real), float(w.imag)))
    return pts

def exact(task):
    name, (x, y, u, v) = task
    def at(dps):
        with mp.workdps(dps):
            if name in ("pow", "rpow"):
                w = mp.power(mp.mpc(x, y), mp.mpc(u, v))
            else:
                w = on_cut(name, x, y)
            return (mp.mpf(w.real), mp.mpf(w.imag))
    # A small part beside a large one (atan's 1/y beside pi/2, the cancellation in its formula)
    # needs twice the spread of the magnitudes in digits; the digits double until two agree.
    mags = [abs(math.log10(abs(t))) for t in (x, y, u, v) if t != 0]
    dps = 60 + 2 * int(max(mags + [0]))
    a = at(dps)
    for _ in range(4):
        dps *= 2
        b = at(dps)
        if all(p == q or abs(p - q) <= abs(q) * mp.mpf(2) ** -70 for p, q in zip(a, b)):
            break
        a = b
    return b

def ulps(got, ref):
    if mp.isinf(ref) or abs(ref) > mp.mpf(1.7976931348623157e308):
        return 0.0 if math.isinf(got) and (got > 0) == (ref > 0) else math.inf
    if not math.isfinite(got):
        return math.inf
    d = float(ref)
    ulp = math.ulp(abs(d)) if d != 0 else 5e-324
    return float(abs(mp.mpf(got) - ref) / ulp)

def main():
    core = os.path.join(build, "libvelmo_core.a")
    rng = random.Random(20261217)
    rows = [(name, cut_points(rng, axis, points)) for name, _, axis in CUTS]
    rows += [("pow", power_points(rng, points, False)), ("rpow", power_points(rng, points, True))]
    if only:
        rows = [r for r in rows if r[0] in only.split(",")]
    with tempfile.TemporaryDirectory() as tmp, multiprocessing.Pool(jobs) as pool:
        drv = os.path.join(tmp, "driver")
        subprocess.run(["g++", "-O2", "-std=c++20", "-I", os.path.join(here, "..", "src"),
                        os.path.join(here, "complex_driver.cpp"), core, "-lsleef", "-lm", "-lquadmath", "-o", drv], check=True)
        print("%-6s %7s %10s %10s %10s" % ("fn", "points", "beyond 4", "p99 ulp", "max ulp"))
        for name, pts in rows:
            fin, fout = os.path.join(tmp, "in"), os.path.join(tmp, "out")
            with open(fin, "wb") as fh:
                fh.write(struct.pack("%dd" % (4 * len(pts)), *[t for p in pts for t in p]))
            subprocess.run([drv, name, fin, fout], check=True)
            data = open(fout, "rb").read()
            got = struct.unpack("%dd" % (len(data) // 8), data)
            refs = pool.map(exact, [(name, p) for p in pts], chunksize=200)
            errs, worst_at = [], None
            for k, (p, r) in enumerate(zip(pts, refs)):
                e = max(ulps(got[2 * k], r[0]), ulps(got[2 * k + 1], r[1]))
                if not errs or e > max(errs):
                    worst_at = (p, got[2 * k], got[2 * k + 1])
                errs.append(e)
            errs.sort()
            beyond = sum(1 for e in errs if e > 4)
            print("%-6s %7d %10d %10.3g %10.3g   worst at %r" % (name, len(pts), beyond, errs[int(0.99 * (len(errs) - 1))],
                                                                errs[-1], worst_at))
            sys.stdout.flush()

if __name__ == "__main__":
    main()
