#!/usr/bin/env python3
"""Checks the vector math kernels against mpmath, offline: every function on every path the
processor has, on random and hard arguments, in units in the last place of the exact value.

usage: bench/vecmath_accuracy.py [--points N] [--jobs J] [--only f,g,...] [--paths p,q,...]
                                 [build-dir]
       (default: about 1.1 million points in all, spread over the functions (those --only
       names), on every path the processor has (those --paths names); build/)

The power by a scalar is checked on runs of one exponent each, as arrays are mapped. cot is
checked against the tangent of the double nearest pi/2 less x, which is how it is defined
(tan(1.5707963267948966 - x)); sec and csc against the exact secant and cosecant, though as
one over a rounded cosine or sine they reach about an ulp and a half (the C library's 1 / cos
x as well).

It links bench/vecmath_driver.cpp against the build's core library, runs it once per path and
function, and reports per function the largest error over all paths, how many results are
neither the correctly rounded value nor one of its two neighbours, and whether the paths agree
within one ulp of each other. Python's mpmath (Debian python3-mpmath) gives the references.
"""
import math, multiprocessing, os, random, struct, subprocess, sys, tempfile
from benchlib import take_option

import mpmath
from mpmath import mp, mpf

here = os.path.dirname(os.path.abspath(__file__))
args = sys.argv[1:]

def option(name, default):
    return take_option(args, name, default)

total = int(option("--points", 1100000))
jobs = int(option("--jobs", 3))
only = option("--only", None)
only_paths = option("--paths", None)
build = args[0] if args else os.path.join(here, "..", "build")
PATHS = ["sse2", "avx2", "avx512"]

INF = math.inf
HARD_COMMON = [0.0, -0.0, INF, -INF, math.nan, 5e-324, -5e-324, 1e-310, 2.2250738585072014e-308,
               1e-300, 1e-20, 1e-8, 1.0, -1.0, 0.5, 1e15, 2.0 ** 53, 1e22, 1e300, 1.7976931348623157e308,
               -1.7976931348623157e308]

def near(v, k=3):
    out, a, b = [v], v, v
    for _ in range(k):
        a, b = math.nextafter(a, -INF), math.nextafter(b, INF)
        out += [a, b]
    return out

def pi_multiples(rng):
    pts = []
    for k in list(range(1, 200)) + [rng.randrange(1, 10 ** 7) for _ in range(800)]:
        pts += near(k * math.pi / 2, 2)
        pts += near(-k * math.pi / 2, 1)
    pts += near(6381956970095103 * 2.0 ** 797, 2) + near(5.319372648326541e+255, 2)
    return pts

def spread(rng, lo_exp, hi_exp, n, signed=True):
    out = []
    for _ in range(n):
        v = rng.random() * 2.0 ** rng.uniform(lo_exp, hi_exp)
        out.append(-v if signed and rng.random() < 0.5 else v)
    return out

def uniform(rng, lo, hi, n):
    return [rng.uniform(lo, hi) for _ in range(n)]

EXP_EDGES = near(709.782712893384, 6) + near(-708.3964185322641, 3) + near(-745.1332191019411, 4) + \
    near(-744.44007192138, 3) + [-745.2, -1000.0, 710.0, 1e-16, -1e-16]

# name: (mpmath function, how to draw its arguments)
def draw(name, rng, n):
    q = n // 3
    if name in ("sin", "cos", "tan", "cot", "sec", "csc"):
        return HARD_COMMON + pi_multiples(rng) + uniform(rng, -10, 10, q) + spread(rng, -1074, 1024, q) + spread(rng, -30, 60, q)
    if name in ("asin", "acos", "atanh"):
        return HARD_COMMON + near(1.0, 5) + near(-1.0, 5) + near(0.5, 3) + uniform(rng, -1, 1, q) + \
            [1 - 2.0 ** -rng.uniform(1, 53) for _ in range(q)] + spread(rng, -1074, 0, q)
    if name == "acosh":
        return HARD_COMMON + near(1.0, 5) + [1 + 2.0 ** -rng.uniform(1, 52) for _ in range(q)] + \
            uniform(rng, 1, 10, q) + spread(rng, 0, 1024, q, False)
    if name in ("exp", "sinh", "cosh"):
        return HARD_COMMON + EXP_EDGES + near(710.4758600739439, 4) + near(-710.4758600739439, 4) + \
            uniform(rng, -1, 1, q) + uniform(rng, -746, 711, q) + spread(rng, -1074, 10, q)
    if name == "tanh":
        return HARD_COMMON + near(19.06, 3) + uniform(rng, -20, 20, q) + spread(rng, -1074, 10, q) + uniform(rng, -1, 1, q)
    if name in ("log", "log10", "log2"):
        return HARD_COMMON + near(1.0, 8) + near(10.0, 2) + near(2.0, 2) + [1 + rng.uniform(-1e-6, 1e-6) for _ in range(q)] + \
            uniform(rng, 0, 2, q) + spread(rng, -1074, 1024, q, False)
    if name == "atan2":
        ys = HARD_COMMON + spread(rng, -1074, 1024, n // 2) + uniform(rng, -1, 1, n // 2)
        xs = list(reversed(HARD_COMMON)) + spread(rng, -1074, 1024, n // 2) + uniform(rng, -1, 1, n // 2)
        hard = [(a, b) for a in HARD_COMMON for b in HARD_COMMON]
        return hard + list(zip(ys, xs))
    if name == "pow":
        # Runs of one exponent each, as the power by a scalar maps them; the bases over every
        # exponent, near one and near the results' overflow and underflow edges.
        exps = [2.5, 0.5, 1 / 3, -2.5, -0.5, 0.1, 1e-3, -1e-5, 7.25, 150.5, -300.7, 1023.5, -1074.5, 1e15 + 0.5]
        exps += [rng.uniform(-40, 40) for _ in range(10)] + [rng.uniform(-1, 1) for _ in range(6)]
        per, out = max(1, n // len(exps)), []
        for e in exps:
            bs = HARD_COMMON + near(1.0, 4) + near(2.0, 2) + [abs(v) for v in spread(rng, -1074, 1024, per // 2)] + \
                uniform(rng, 0, 4, per // 4) + [1 + rng.uniform(-1e-3, 1e-3) for _ in range(per // 8)]
            if e > 1:
                bs += [2.0 ** (1024 / e) * rng.uniform(0.97, 1.03) for _ in range(per // 8)]
            out += [(b, e) for b in bs]
        return out
    # atan, asinh, cbrt: the whole line
    return HARD_COMMON + uniform(rng, -10, 10, q) + spread(rng, -1074, 1024, q) + spread(rng, -30, 30, q)

MPF = {"sin": mpmath.sin, "cos": mpmath.cos, "tan": mpmath.tan, "asin": mpmath.asin, "acos": mpmath.acos,
       "atan": mpmath.atan, "sinh": mpmath.sinh, "cosh": mpmath.cosh, "tanh": mpmath.tanh,
       "asinh": mpmath.asinh, "acosh": mpmath.acosh, "atanh": mpmath.atanh, "exp": mpmath.exp,
       "log": mpmath.ln, "log10": mpmath.log10, "log2": lambda v: mpmath.log(v, 2), "cbrt": mpmath.cbrt,
       "cot": lambda v: mpmath.tan(mpf(1.5707963267948966 - float(v))), "sec": mpmath.sec, "csc": mpmath.csc,
       "atan2": mpmath.atan2, "pow": mpmath.power}

def ulp_of(v):
    """The spacing of doubles at the exact value v (an mpf), the subnormal spacing below."""
    if v == 0:
        return mpf(2) ** -1074
    e = int(mpmath.floor(mpmath.log(abs(v), 2)))
    return mpf(2) ** max(e - 52, -1074)

def exact(name, arg):
    """The exact value as an mpf, or None where the result is not a finite real number."""
    mp.prec = 256
    try:
        if name == "pow":
            b, e = arg
            if not all(math.isfinite(t) for t in arg) or b <= 0:
                return None
            v = mpmath.power(mpf(b), mpf(e))
        elif name == "atan2":
            y, x = arg
            # Zero arguments take the C library's atan2 (mpmath has no signed zero).
            if not all(math.isfinite(t) for t in arg) or y == 0 or x == 0:
                return None
            v = MPF[name](mpf(y), mpf(x))
        else:
            if not math.isfinite(arg) or arg == 0:
                return None
            if name in ("asin", "acos") and abs(arg) > 1: return None
            if name == "atanh" and abs(arg) >= 1: return None
            if name == "acosh" and arg < 1: return None
            if name in ("log", "log10", "log2") and arg <= 0: return None
            if name == "cbrt" and arg < 0:
                v = -mpmath.cbrt(mpf(-arg))
            else:
                v = MPF[name](mpf(arg))
        if isinstance(v, mpmath.mpc) or abs(v) >= mpf(2) ** 1024:
            return None
        return v
    except (ValueError, OverflowError, ZeroDivisionError):
        return None

def check_chunk(job):
    name, args_, results = job
    worst, worst_at, off, checked = 0.0, None, 0, 0
    for i, a in enumerate(args_):
        v = exact(name, a)
        if v is None:
            continue
        checked += 1
        u = ulp_of(v)
        cr = float(v)  # mpmath rounds to nearest
        for r in results:
            got = r[i]
            if math.isinf(got) and abs(v) > mpf(1.7976931348623157e308):
                continue
            err = float(abs(mpf(got) - v) / u)
            if err > worst:
                worst, worst_at = err, (a, got)
            if got != cr and got != math.nextafter(cr, INF) and got != math.nextafter(cr, -INF):
                off += 1
    return name, worst, worst_at, off, checked

def main():
    core = os.path.join(build, "libvelmo_core.a")
    with tempfile.TemporaryDirectory() as tmp:
        drv = os.path.join(tmp, "driver")
        subprocess.run(["g++", "-O2", "-std=c++20", "-I", os.path.join(here, "..", "src"),
                        os.path.join(here, "vecmath_driver.cpp"), core, "-lsleef", "-lgmp", "-lm", "-o", drv], check=True)
        names = [f for f in MPF if not only or f in only.split(",")]
        per = max(1000, total // len(names))
        rng = random.Random(48)
        paths = [p for p in PATHS if (not only_paths or p in only_paths.split(",")) and subprocess.run([drv, p, "sin", "/dev/null", os.path.join(tmp, "o")]).returncode == 0]
        print("paths:", " ".join(paths), "   points per function: about", per)
        work, report = [], {}
        for name in names:
            pts = draw(name, rng, per)
            flat = [t for p in pts for t in p] if name in ("atan2", "pow") else pts
            fin = os.path.join(tmp, "in")
            with open(fin, "wb") as fh:
                fh.write(struct.pack("%dd" % len(flat), *flat))
            res = []
            for p in paths:
                fout = os.path.join(tmp, "out")
                subprocess.run([drv, p, name, fin, fout], check=True)
                data = open(fout, "rb").read()
                res.append(struct.unpack("%dd" % (len(data) // 8), data))
            # The paths against each other: within one ulp of the first.
            spread_ = 0
            for r in res[1:]:
                for a, b in zip(res[0], r):
                    if a != b and not (math.isnan(a) and math.isnan(b)):
                        if math.isnan(a) or math.isnan(b) or abs(a - b) > abs(math.ulp(max(abs(a), abs(b)))):
                            spread_ += 1
            report[name] = [len(pts), 0.0, None, 0, 0, spread_]
            step = 2000
            for k in range(0, len(pts), step):
                work.append((name, pts[k:k + step], [r[k:k + step] for r in res]))
        with multiprocessing.Pool(jobs) as pool:
            for name, worst, at, off, checked in pool.imap_unordered(check_chunk, work):
                r = report[name]
                if worst > r[1]:
                    r[1], r[2] = worst, at
                r[3] += off
                r[4] += checked
    print("%-7s %9s %9s %10s %9s %11s  %s" % ("fn", "points", "checked", "max ulp", "not CR±1", "paths >1ulp", "worst at"))
    allp = 0
    for name, (n, worst, at, off, checked, sp) in report.items():
        allp += n
        print("%-7s %9d %9d %10.4f %9d %11d  %s" % (name, n, checked, worst, off, sp, at))
    print("points in all:", allp, " (each on", len(paths), "paths)")

if __name__ == "__main__":
    main()
