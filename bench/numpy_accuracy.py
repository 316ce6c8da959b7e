#!/usr/bin/env python3
"""The peer's accuracy: NumPy's elementary functions on this processor against mpmath, in units in
the last place of the exact value, on the argument ranges bench/library.py times them on and
wider ones. Velmo's own figures come from bench/vecmath_accuracy.py (at most 1 ulp); a speed
ratio against NumPy is only like for like where NumPy's errors are as small.

usage: /usr/bin/python3 bench/numpy_accuracy.py [--points N]   (default 20000 per function)
"""
import sys
import numpy as np
import mpmath
from mpmath import mpf
from benchlib import take_option

args = sys.argv[1:]
points = int(take_option(args, "--points", 20000))
mpmath.mp.prec = 160
rng = np.random.default_rng(20261213)

def ulp_of(v):
    if v == 0:
        return mpf(2) ** -1074
    e = int(mpmath.floor(mpmath.log(abs(v), 2)))
    return mpf(2) ** max(e - 52, -1074)

def worst(numpy_fn, exact_fn, x):
    y, w = numpy_fn(x), 0.0
    for xi, yi in zip(x, y):
        v = exact_fn(mpf(float(xi)))
        w = max(w, float(abs(mpf(float(yi)) - v) / ulp_of(v)))
    return w

ROWS = [
    ("sin", np.sin, mpmath.sin, lambda n: rng.uniform(-100, 100, n)),
    ("cos", np.cos, mpmath.cos, lambda n: rng.uniform(-100, 100, n)),
    ("exp", np.exp, mpmath.exp, lambda n: rng.uniform(-700, 700, n)),
    ("log", np.log, mpmath.ln, lambda n: np.exp(rng.uniform(-700, 700, n))),
    ("pow 2.5", lambda x: np.power(x, 2.5), lambda t: t ** mpf(2.5), lambda n: rng.uniform(0, 100, n)),
]
print("numpy %s; %d points per function" % (np.__version__, points))
print("%-8s %10s" % ("fn", "max ulp"))
for name, f, e, draw in ROWS:
    print("%-8s %10.3f" % (name, worst(f, e, draw(points))))
