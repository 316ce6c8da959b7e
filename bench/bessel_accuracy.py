#!/usr/bin/env python3
"""Checks the Bessel functions of orders 0 and 1 (and jn, yn built on them), the scaled modified
ones and the Airy functions against mpmath at 60 digits, offline, in units in the last place.

usage: bench/bessel_accuracy.py [--points N] [--jobs J] [--only f,g] [--driver BIN,BIN...] [build-dir]
       (default: N = 100000 points for j0, j1, y0, y1, a fifth of that for the others; build/)

It links bench/bessel_driver.cpp against the build's core library (or takes drivers already
linked, a column each, to compare builds on the same points) and, where SciPy is installed,
checks scipy.special on the same points. Per function it reports the largest and the 99th percentile
error relative to the exact value, in its units in the last place, and the largest error against
the function's scale: next to a zero of an oscillating function the value itself is no yardstick,
so the relative figures leave out the points where the value is below a sixteenth of the scale,
and the scaled one counts the error at every point in units in the last place of the envelope there (sqrt(2/(pi x)) for
J and Y, |x|^(-1/4)/sqrt(pi) for Ai and Bi on the negative axis, |x|^(1/4)/sqrt(pi) for their
derivatives), or of the value where that is larger.

The points: J and Y uniform in [0, 20) (the range the fault was reported on), in [20, 200),
log-uniform from 1e-300 to 1e300, and around every zero below 100 (at the double nearest it,
its neighbours and relative offsets of 1e-15 to 1e-3); the scaled functions log-uniform up to
1e308 and uniform up to 1000; Airy uniform in [-100, 10], log-uniform from 1e-300 both sides, and
around the zeros of Ai and Bi above -100.
"""
import math, multiprocessing, os, random, struct, subprocess, sys, tempfile
from benchlib import take_option

import mpmath as mp

here = os.path.dirname(os.path.abspath(__file__))
args = sys.argv[1:]
points = int(take_option(args, "--points", 100000))
jobs = int(take_option(args, "--jobs", 3))
only = take_option(args, "--only", "")
driver_given = take_option(args, "--driver", "")
build = args[0] if args else os.path.join(here, "..", "build")
mp.mp.dps = 60
rng = random.Random(20261217)


# --- References -----------------------------------------------------------------------------

def hankel(n, x):
    """(J_n(x), Y_n(x)) by the Hankel expansion, for x >= 30 (error below 1e-28 relative)."""
    x = mp.mpf(x)
    mu = 4 * n * n
    P, Q, t, last, k = mp.mpf(1), mp.mpf(0), mp.mpf(1), mp.inf, 1
    while True:
        t = t * (mu - (2 * k - 1) ** 2) / (k * 8 * x)
        if t == 0 or abs(t) > last:
            break
        last = abs(t)
        if k % 2:
            Q += t if (k // 2) % 2 == 0 else -t
        else:
            P += -t if (k // 2) % 2 else t
        if abs(t) < mp.mpf(10) ** -45:
            break
        k += 1
    a = (mp.mpf(n) / 2 + mp.mpf(1) / 4) * mp.pi
    with mp.workdps(60 + max(0, int(mp.log10(x)))):
        cx, sx = mp.cos(x), mp.sin(x)
    cc, sc = cx * mp.cos(a) + sx * mp.sin(a), sx * mp.cos(a) - cx * mp.sin(a)
    amp = mp.sqrt(2 / (mp.pi * x))
    return amp * (P * cc - Q * sc), amp * (P * sc + Q * cc)


def y_series(n, x):
    """Y_0 or Y_1 by their power series, with digits enough for the growth of the terms."""
    x = mp.mpf(x)
    with mp.workdps(60 + int(x / 2)):
        z = (x / 2) ** 2
        if n == 0:
            s, term, h = mp.mpf(0), mp.mpf(1), mp.mpf(0)
            for k in range(1, 2000):
                term = term * (-z) / (k * k)
                h += mp.mpf(1) / k
                s -= term * h
                if abs(term * h) < mp.mpf(10) ** -70 * abs(s):
                    break
            return +(2 / mp.pi * ((mp.log(x / 2) + mp.euler) * mp.besselj(0, x) + s))
        s, term = mp.mpf(0), x / 2
        for k in range(0, 2000):
            if k:
                term = term * (-z) / (k * (k + 1))
            d = term * (mp.digamma(k + 1) + mp.digamma(k + 2))
            s += d
            if k and abs(d) < mp.mpf(10) ** -70 * abs(s):
                break
        return +(-2 / (mp.pi * x) + 2 / mp.pi * mp.log(x / 2) * mp.besselj(1, x) - s / mp.pi)


def jy(n, x, second):
    a = abs(x)
    if a == 0:
        return (mp.mpf(1) if n == 0 else mp.mpf(0)) if not second else -mp.inf
    if second and x < 0:
        return None
    if a >= 30:
        v = hankel(n, a)[1 if second else 0]
    else:
        v = y_series(n, a) if second else mp.besselj(n, a)
    return -v if (not second and n == 1 and x < 0) else v


def jy_order(n, x, second):
    """J_n by mpmath; Y_n by the forward recurrence from Y_0, Y_1, stable upwards."""
    if not second:
        return mp.besselj(n, mp.mpf(x))
    if x <= 0:
        return None
    ym, y = jy(0, x, True), jy(1, x, True)
    for i in range(1, n):
        ym, y = y, 2 * i / mp.mpf(x) * y - ym
    return y


def scaled(kind, n, x):
    x = mp.mpf(x)
    a = abs(x)
    if a == 0:
        return None
    if kind == "k" and x < 0:
        return None
    if a >= 60:  # the large-argument series, exponentially accurate here
        mu, t, s, k = 4 * n * n, mp.mpf(1), mp.mpf(1), 1
        while k < 200:
            t = t * (mu - (2 * k - 1) ** 2) / (k * 8 * a)
            s += (-t if (kind == "i" and k % 2) else t)
            if abs(t) < mp.mpf(10) ** -45:
                break
            k += 1
        v = s / mp.sqrt(2 * mp.pi * a) if kind == "i" else s * mp.sqrt(mp.pi / (2 * a))
    else:
        v = mp.besseli(n, a) * mp.exp(-a) if kind == "i" else mp.besselk(n, a) * mp.exp(a)
    return -v if (kind == "i" and n == 1 and x < 0) else v


def airy(which, x):
    x = mp.mpf(x)
    f = {"ai": lambda: mp.airyai(x), "aip": lambda: mp.airyai(x, 1),
         "bi": lambda: mp.airybi(x), "bip": lambda: mp.airybi(x, 1)}[which]
    return f()


def reference(job):
    name, x = job
    if name in ("j0", "j1", "y0", "y1"):
        v = jy(int(name[1]), x, name[0] == "y")
    elif name[:2] in ("jn", "yn"):
        v = jy_order(int(name[2:]), x, name[0] == "y")
    elif name in ("i0e", "i1e", "k0e", "k1e"):
        v = scaled(name[0], int(name[1]), x)
    else:
        v = airy(name, x)
    return None if v is None else mp.nstr(v, 40)


# --- Points ---------------------------------------------------------------------------------

def log_uniform(lo, hi):
    return math.exp(rng.uniform(math.log(lo), math.log(hi)))


def around(z, k):
    """Points next to the exact zero z: the nearest double, its neighbours, relative offsets."""
    d = float(z)
    out = [d, math.nextafter(d, 0), math.nextafter(d, math.inf)]
    while len(out) < k:
        out.append(d * (1 + rng.choice((-1, 1)) * 10.0 ** rng.uniform(-15, -3)))
    return out


def jy_zeros(n, second):
    out, k = [], 1
    while True:
        z = mp.besselyzero(n, k) if second else mp.besseljzero(n, k)
        if z > 100:
            return out
        out.append(z)
        k += 1


def airy_zeros(bi):
    out, k = [], 1
    while True:
        z = mp.airybizero(k) if bi else mp.airyaizero(k)
        if z < -100:
            return out
        out.append(z)
        k += 1


def draw(name, n):
    xs = []
    if name in ("j0", "j1", "y0", "y1"):
        zeros = jy_zeros(int(name[1]), name[0] == "y")
        per = max(4, n // 5 // len(zeros))
        for z in zeros:
            xs += around(z, per)
        xs += [rng.uniform(0, 20) for _ in range(n * 2 // 5)]
        xs += [rng.uniform(20, 200) for _ in range(n // 5)]
        xs += [log_uniform(1e-300, 1e300) for _ in range(n - len(xs))]
        if name[0] == "j":
            xs += [-x for x in xs[: n // 20]]
    elif name[:2] in ("jn", "yn"):
        xs = [rng.uniform(0, 100) for _ in range(n // 2)] + [log_uniform(1e-20, 1e6) for _ in range(n // 2)]
    elif name in ("i0e", "i1e", "k0e", "k1e"):
        xs = [log_uniform(1e-300, 1.7e308) for _ in range(n // 2)] + [rng.uniform(0, 60) for _ in range(n * 3 // 10)]
        xs += [rng.uniform(60, 1000) for _ in range(n - len(xs))]
        if name[0] == "i":
            xs += [-x for x in xs[: n // 10]]
    else:
        zeros = [z for b in (False, True) for z in airy_zeros(b)]
        per = max(3, n // 5 // len(zeros))
        for z in zeros:
            xs += around(z, per)
        xs += [rng.uniform(-100, 10) for _ in range(n * 2 // 5)]
        xs += [s * log_uniform(1e-300, 10) for s in (1, -1) for _ in range(n * 3 // 20)]
        xs += [rng.uniform(10, 100) for _ in range(n - len(xs))]
    return xs


def scale_of(name, x):
    if name[0] in "jy":
        return math.sqrt(2 / (math.pi * max(abs(x), 1.0)))
    if name in ("ai", "bi", "aip", "bip") and x < 0:
        p = 0.25 if name.endswith("p") else -0.25
        return abs(x) ** p / math.sqrt(math.pi)
    return 0.0


def ulp(v):
    v = abs(v)
    if v == 0 or v < 2.2250738585072014e-308:
        return 5e-324
    return math.ulp(v) if v != math.inf else math.inf


def errors(name, xs, refs, got):
    rel, sc = [], []
    for x, r, g in zip(xs, refs, got):
        if r is None:
            continue
        r = mp.mpf(r)
        rf = float(r) if abs(r) < 1.8e308 else math.copysign(math.inf, r)
        if math.isinf(rf) or math.isinf(g) or math.isnan(g):
            e = 0.0 if g == rf else math.inf
            rel.append(e)
            sc.append(e)
            continue
        d = abs(mp.mpf(g) - r)
        scale = scale_of(name, x)
        if abs(rf) >= scale / 16:
            rel.append(float(d / ulp(rf)))
        sc.append(float(d / ulp(max(abs(rf), scale))))
    rel.sort()
    p99 = rel[int(0.99 * (len(rel) - 1))] if rel else 0.0
    return (max(rel) if rel else 0.0), p99, (max(sc) if sc else 0.0), len(sc)


def scipy_values(name, xs):
    try:
        import numpy as np
        import scipy.special as sp
    except ImportError:
        return None
    x = np.array(xs)
    with np.errstate(all="ignore"):
        if name[:2] in ("jn", "yn"):
            f = sp.jv if name[0] == "j" else sp.yv
            return list(f(int(name[2:]), x))
        if name in ("ai", "aip", "bi", "bip"):
            return list(sp.airy(x)[["ai", "aip", "bi", "bip"].index(name)])
        return list(getattr(sp, name)(x))


FUNCTIONS = ["j0", "j1", "y0", "y1", "jn2", "jn10", "jn50", "yn2", "yn10", "yn50",
             "i0e", "i1e", "k0e", "k1e", "ai", "aip", "bi", "bip"]


def main():
    names = only.split(",") if only else FUNCTIONS
    with tempfile.TemporaryDirectory() as tmp:
        drivers = [d for d in driver_given.split(",") if d]
        if not drivers:
            drivers = [os.path.join(tmp, "driver")]
            subprocess.run(["g++", "-O2", "-std=c++20", "-I", os.path.join(here, "..", "src"),
                            os.path.join(here, "bessel_driver.cpp"), os.path.join(build, "libvelmo_core.a"),
                            "-lsleef", "-lgmp", "-lmpfr", "-lquadmath", "-lm", "-o", drivers[0]], check=True)
        head = "%-5s %7s" % ("fn", "points")
        for label in [os.path.basename(d) for d in drivers] + ["scipy"]:
            head += " | %-28s" % ("%s: max ulp, p99, max scaled" % label)
        print(head)
        with multiprocessing.Pool(jobs) as pool:
            for name in names:
                n = points if name in ("j0", "j1", "y0", "y1") else max(1, points // 5)
                xs = draw(name, n)
                refs = pool.map(reference, [(name, x) for x in xs], chunksize=64)
                fin, fout = os.path.join(tmp, "in"), os.path.join(tmp, "out")
                with open(fin, "wb") as fh:
                    fh.write(struct.pack("%dd" % len(xs), *xs))
                line = "%-5s %7d" % (name, len(xs))
                for drv in drivers:
                    subprocess.run([drv, name, fin, fout], check=True)
                    with open(fout, "rb") as fh:
                        got = list(struct.unpack("%dd" % len(xs), fh.read()))
                    line += " | %9.3g %8.3g %9.3g" % errors(name, xs, refs, got)[:3]
                sv = scipy_values(name, xs)
                if sv is not None:
                    line += " | %9.3g %8.3g %9.3g" % errors(name, xs, refs, sv)[:3]
                print(line, flush=True)


if __name__ == "__main__":
    main()
