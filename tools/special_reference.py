#!/usr/bin/env python3
"""Writes tests/unit/special_reference_rows.inc: the special functions, the distributions and
the elementary functions at the far ends of their arguments, each row a command, the value
mpmath gives at 256 bits (the arguments read as the doubles the command holds), and the
tolerance. The arguments walk grids, not chosen points: parameters by powers of ten, x by
powers of ten towards 1 and out along the negative axis, tails towards 1e-300.

    python3 tools/special_reference.py          (needs python3-mpmath)

Tolerances: 2 units in the last place for the elementary functions, 1e-13 relative for the
special ones but the Bessel functions of whole order and Airy's, 4 units in the last place of the
value or, next to a zero, of the function's scale there, and the scaled Bessel functions out at
1e308, 4 units; incbi of large parameters the nearest double; the rows of a routine whose help
documents a looser accuracy name it in their note (see tests/unit/special_reference_test.cpp).
"""
import math
import pathlib
import mpmath as mp

mp.mp.prec = 256
ROWS = []
SPECIAL = 1e-13


def num(v):
    """The text of a double that reads back as the same double."""
    if math.isinf(v):
        return "inf" if v > 0 else "-inf"
    return repr(float(v))


def add(family, command, ref, tol=SPECIAL, ulps=0, note=""):
    if ref is None:
        return
    ref = mp.mpf(ref)
    if not mp.isfinite(ref) and not mp.isinf(ref):
        return
    r = float(ref) if abs(ref) < mp.mpf("1.8e308") else (math.inf if ref > 0 else -math.inf)
    ROWS.append((family, command, r, tol, ulps, note))


def call(name, *args):
    return f"{name}({', '.join(num(a) for a in args)})"


def M(v):
    return mp.mpf(float(v))


# --- hyp2f1: the logarithmic case c = a + b + m near x = 1, Pfaff's transformation out along
# the negative axis, and a non-whole c - a - b beside them.
for a, b in [(0.5, 0.5), (1, 1), (0.25, 1.5), (1, 2), (2.5, 0.75), (-0.5, 1.5)]:
    for m in (-2, -1, 0, 1, 2, 0.5):
        c = a + b + m
        if c <= 0 and c == int(c):
            continue
        for k in range(1, 17, 3):
            x = 1 - 10.0 ** -k
            add("hyp2f1", call("hyp2f1", a, b, c, x), mp.hyp2f1(M(a), M(b), M(c), M(x)))
        for k in range(0, 301, 50):
            x = -(10.0 ** k) * 1.5
            add("hyp2f1", call("hyp2f1", a, b, c, x), mp.hyp2f1(M(a), M(b), M(c), M(x)))

# --- igam, igamc: a from 1e-3 to 1e20, x at the mean and t standard deviations from it, and
# towards the ends.


def gamma_tail(a, x, upper):
    """Q (upper) or P; past a = 1e4, where the series take too long, by quadrature in the
    variable u = t / a - 1."""
    a, x = M(a), M(x)
    if a < 1e4:
        return mp.gammainc(a, x, mp.inf, regularized=True) if upper else mp.gammainc(a, 0, x, regularized=True)
    mu, s = (x - a) / a, 1 / mp.sqrt(a)
    pre = mp.exp(a * mp.log(a) - a - mp.loggamma(a))
    f = lambda u: mp.exp(-a * (u - mp.log1p(u))) / (1 + u)
    rate = a * abs(mu) / (1 + mu)
    if rate > 8 / s and (mu > 0) == upper:
        # The small tail far out: mpmath's quadrature there agrees with its own series (where
        # those settle) only to about 1e-11, short of the tolerance, so no row is written.
        return None
    if upper:
        pts = [mu] + [k * s for k in range(-40, 41) if k * s > mu] + [mp.inf]
    else:
        pts = [-1] + [k * s for k in range(-40, 41) if -1 < k * s < mu] + [mu]
    return pre * mp.quad(f, pts)


for e in range(-3, 21):
    a = 10.0 ** e
    sd = math.sqrt(a)
    xs = [a + t * sd for t in (-36, -5, -1, 0, 1, 5, 36)] if a >= 1e4 else [a * f for f in (1e-3, 0.5, 1, 2, 10)]
    for x in xs:
        if x <= 0:
            continue
        add("igam", call("igam", a, x), gamma_tail(a, x, False))
        add("igamc", call("igamc", a, x), gamma_tail(a, x, True))

# --- igam, igamc, igami where a is 1 to 1e4 and x is not within 0.3 a of a large a (the fast
# form's range): x a fraction or a multiple of a and some standard deviations off, each within
# 2 units in the last place (the form is good to one); igami at probabilities towards both ends,
# its reference the root of mpmath's Q by bisection in ln x, then Newton's method.


def upper_gamma_root(a, y):
    a, y = M(a), M(y)
    q = lambda t: mp.gammainc(a, t, mp.inf, regularized=True)
    lo, hi = mp.mpf("1e-30"), a + 50 * mp.sqrt(a) + 2000  # Q(lo) > y > Q(hi), Q decreasing
    for _ in range(60):
        mid = mp.sqrt(lo * hi)
        lo, hi = (mid, hi) if q(mid) > y else (lo, mid)
    x = mp.sqrt(lo * hi)
    for _ in range(20):
        step = (q(x) - y) / mp.exp((a - 1) * mp.log(x) - x - mp.loggamma(a))
        x += step
        if abs(step) < x * mp.mpf(2) ** -200:
            break
    return x


for a in (1.0, 2.5, 7.25, 40.0, 150.5, 1000.0, 1e4):
    sd = math.sqrt(a)
    xs = [a * f for f in (1e-6, 0.5, 0.9, 1.2, 3)] + [a + t * sd for t in (-3, -1, 1, 2.4, 2.6, 6, 12)]
    for x in xs:
        if x <= 0 or (a >= 200 and abs(x - a) <= 0.3 * a):
            continue
        for name, upper in (("igam", False), ("igamc", True)):
            ref = mp.gammainc(M(a), M(x), mp.inf, regularized=True) if upper else mp.gammainc(M(a), 0, M(x), regularized=True)
            if abs(ref) > mp.mpf("1e-290"):
                add(name, call(name, a, x), ref, tol=0, ulps=2)
for a in (1.0, 2.5, 40.0, 1000.0):
    for y in (1e-200, 1e-10, 0.1, 0.5, 0.9, 1 - 1e-10):
        add("igami", call("igami", a, y), upper_gamma_root(a, y), tol=0, ulps=2)

# --- igam, igamc where a is 200 or more and x within 0.3 a of it (the large-a expansion): x out to
# where the smaller tail nears the least doubles, each within 2 units in the last place; where
# mpmath's own series do not settle, no row.
for a in (200.0, 1000.25, 12345.678, 100000.5, 1e6):
    sd = math.sqrt(a)
    xs = [a * 0.7, a * 1.3] + [a + t * sd for t in (-36, -20, -5, -1e-6, 1e-6, 1, 5, 20, 36)]
    for x in xs:
        if abs(x - a) > 0.3 * a:
            continue
        for name, upper in (("igam", False), ("igamc", True)):
            try:
                ref = mp.gammainc(M(a), M(x), mp.inf, regularized=True) if upper else mp.gammainc(M(a), 0, M(x), regularized=True)
            except mp.libmp.NoConvergence:
                continue
            if abs(ref) > mp.mpf("1e-290"):
                add(name, call(name, a, x), ref, tol=0, ulps=2)

# --- incbet: a and b from 1e-3 to 1e20, x at the mean and some standard deviations off.


def beta_tail(a, b, x):
    a, b, x = M(a), M(b), M(x)
    if a + b < 1e4:
        return mp.betainc(a, b, 0, x, regularized=True)
    mean = a / (a + b)
    sd = mp.sqrt(a * b / ((a + b) ** 2 * (a + b + 1)))
    lb = mp.loggamma(a) + mp.loggamma(b) - mp.loggamma(a + b)
    f = lambda t: mp.exp((a - 1) * mp.log(t) + (b - 1) * mp.log1p(-t) - lb)
    rate = abs((a - 1) / x - (b - 1) / (1 - x))
    if rate > 8 / sd and x <= mean:
        return None  # as for the gamma tails
    grid = [mean + k * sd for k in range(-40, 41)]
    if x <= mean:
        return mp.quad(f, [0] + [t for t in grid if 0 < t < x] + [x])
    return 1 - mp.quad(f, [x] + [t for t in grid if x < t < 1] + [1])


for ea in range(-3, 21, 3):
    for eb in (ea, ea + 1):
        a, b = 10.0 ** ea, 10.0 ** eb
        mean = a / (a + b)
        sd = math.sqrt(a * b / ((a + b) ** 2 * (a + b + 1)))
        ts = (-30, -3, 0, 3, 30) if min(a, b) >= 1e3 else ()
        xs = [mean + t * sd for t in ts] + ([0.5] if a == b else []) + ([1e-3, 0.5, 0.999] if min(a, b) < 1e3 else [])
        for x in xs:
            if 0 < x < 1:
                add("incbet", call("incbet", a, b, x), beta_tail(a, b, x))

# --- incbet and incbi of ordinary parameters, which a form in doubles takes (to 3 units in the
# last place): whole and fractional parameters on both sides of the mean and of the point where
# the continued fraction changes side, small parameters whose median lies far from the mean, the
# tails down to x = 1e-200 and beyond it, and parameters at the form's top (1000) and past it.


def incbet_exact(a, b, x):
    return mp.betainc(M(a), M(b), 0, M(x), regularized=True)


def incbi_exact(a, b, y):
    a, b, y = M(a), M(b), M(y)
    lb = mp.loggamma(a + b) - mp.loggamma(a) - mp.loggamma(b)
    upper = y > 0.5
    x = a / (a + b)
    for _ in range(200):  # Newton's steps, bisection where one leaves (0, 1)
        g = 1 - mp.betainc(a, b, 0, x, regularized=True) - (1 - y) if upper else mp.betainc(a, b, 0, x, regularized=True) - y
        d = mp.exp((a - 1) * mp.log(x) + (b - 1) * mp.log1p(-x) + lb)
        step = -g / d if upper else g / d
        nx = x - step
        if not 0 < nx < 1:
            nx = x / 2 if nx <= 0 else (x + 1) / 2
        if abs(nx - x) < mp.mpf(2) ** -200 * x:
            return nx
        x = nx
    return None


for a, b, x in [(2.0, 3.0, 0.1), (2.0, 3.0, 0.39), (2.0, 3.0, 0.41), (2.0, 3.0, 0.5), (2.0, 3.0, 0.9),
                (2.5, 0.5, 0.3), (0.5, 2.5, 0.7), (17.0, 5.0, 0.77), (3.7, 11.25, 0.2), (0.01, 0.02, 0.5),
                (1e-5, 3.0, 1e-100), (0.375, 0.01375, 0.9952576502512345), (7.5, 0.026, 0.9976),
                (1.5, 2.5, 1e-150), (1.5, 2.5, 1e-250), (0.5, 0.5, 1 - 2.0 ** -53), (1000.0, 999.0, 0.49),
                (1000.0, 500.0, 0.6), (1000.5, 20.0, 0.97), (85.0, 850.0, 0.07), (250.0, 40.0, 0.75)]:
    add("incbet", call("incbet", a, b, x), incbet_exact(a, b, x), tol=0, ulps=3)


# --- incbet of large parameters within a few tens of standard deviations of the mean, where the
# uniform expansion holds (|a - (a + b) x| <= 0.03 min(a, b)): its exponent, hundreds in size, must
# be right to the last place of 1. Each x below the mean and the complement incbet(b, a, 1 - x),
# to 3 units in the last place. mpmath's betainc does not settle here; the series
# x^a (1 - x)^b / (a B(a, b)) 2F1(a + b, 1; a + 1; x) has positive terms below the mean.


def incbet_lower_series(a, b, x):
    a, b, x = M(a), M(b), M(x)
    lf = a * mp.log(x) + b * mp.log1p(-x) + mp.loggamma(a + b) - mp.loggamma(a) - mp.loggamma(b)
    return mp.exp(lf) * mp.hyp2f1(a + b, 1, a + 1, x, maxterms=10**7) / a


for a, b in [(1e6, 1e6), (123450.5, 67890.25), (1e5, 4e5), (2.5e4, 1e3)]:
    mean = a / (a + b)
    sd = math.sqrt(a * b / ((a + b) ** 2 * (a + b + 1)))
    for t in (-36, -25, -12, -3, -0.5):
        x = mean + t * sd
        if abs(a - (a + b) * x) > 0.03 * min(a, b):
            continue
        lower = incbet_lower_series(a, b, x)
        add("incbet", call("incbet", a, b, x), lower, tol=0, ulps=3)
        if lower > 1e-17:  # where the complement is not simply 1
            add("incbet", call("incbet", b, a, 1 - x), 1 - incbet_lower_series(a, b, 1 - M(1 - x)), tol=0, ulps=3)

# --- incbet of large parameters past the expansion's reach, up to 36 standard deviations below the
# mean (a, b from 1e4 to 1e6): the continued fraction's factor x^a (1 - x)^b / B(a, b) has an
# exponent of hundreds, which must be right to the last place of 1 (the general routine's was
# 100-120 ulp off for a = 3e5, b = 1e6). The same series, to 3 units in the last place; the
# complement where it is not simply 1.
for a, b in [(3e5, 1e6), (1e6, 3e5), (123450.5, 67890.25), (1e4, 1e4), (7.77e5, 1.1e4), (2.5e4, 1e5)]:
    mean = a / (a + b)
    sd = math.sqrt(a * b / ((a + b) ** 2 * (a + b + 1)))
    for t in (-36, -30, -24, -15, -6):
        x = mean + t * sd
        if not 0.03 * min(a, b) < a - (a + b) * x <= 0.3 * min(a, b):
            continue
        lower = incbet_lower_series(a, b, x)
        if lower < 1e-290:
            continue
        add("incbet", call("incbet", a, b, x), lower, tol=0, ulps=3)
        if lower > 1e-17:
            add("incbet", call("incbet", b, a, 1 - x), 1 - incbet_lower_series(a, b, 1 - M(1 - x)), tol=0, ulps=3)
for a, b, y in [(2.0, 3.0, 1e-300), (2.0, 3.0, 0.001), (2.0, 3.0, 0.5248), (2.0, 3.0, 0.999999),
                (0.5, 0.5, 0.25), (5.0, 1.5, 0.9), (30.0, 70.0, 0.2), (0.02, 0.03, 0.6), (1e-5, 2.0, 0.5)]:
    add("incbi", call("incbi", a, b, y), incbi_exact(a, b, y), tol=0, ulps=3)

# --- incbi of large parameters (both from 1e4, up to 1e15) in the lower tail, about the middle and
# in the upper tail (y up to 1 - 2^-52, where 1 - y is exact): the steps to the answer must take
# I to about a unit in the last place, so that the answer is the double nearest the root; either
# neighbour where the root lies within a hundredth of a unit of the midpoint between them (Boost's
# ibeta in long double, which the step took here before, moved about one answer in a hundred to
# the neighbour from 1e4, and its slope left answers hundreds of units off past 1e10). The root of
# I (or of 1 - I) by Newton's steps on its logarithm, I by the continued fraction on the side of
# the mean where it converges (mpmath's betainc does not settle here).


def incbet_fraction_mp(a, b, x):
    """I_x(a, b) for x below (a + 1) / (a + b + 2) by the continued fraction (modified Lentz)."""
    tiny = mp.mpf(2) ** -600
    c, d = mp.mpf(1), 1 / (1 - (a + b) * x / (a + 1))
    h = d
    for m in range(1, 10 ** 6):
        for e in (m * (b - m) * x / ((a + 2 * m - 1) * (a + 2 * m)),
                  -(a + m) * (a + b + m) * x / ((a + 2 * m) * (a + 2 * m + 1))):
            d = 1 / (1 + e * d or tiny)
            c = 1 + e / c or tiny
            h *= d * c
        if abs(d * c - 1) < mp.mpf(2) ** -(mp.mp.prec - 8):
            break
    lf = a * mp.log(x) + b * mp.log1p(-x) + mp.loggamma(a + b) - mp.loggamma(a) - mp.loggamma(b)
    return mp.exp(lf) * h / a


def incbi_large_exact(a, b, y):
    a, b = M(a), M(b)
    upper = y > 0.5
    target = M(1 - y) if upper else M(y)  # 1 - y is exact above 1/2
    lb = mp.loggamma(a + b) - mp.loggamma(a) - mp.loggamma(b)
    # From the normal law's quantile, within the interval.
    x = a / (a + b) + mp.sqrt(2 * a * b / ((a + b) ** 2 * (a + b + 1))) * mp.erfinv(2 * M(y) - 1)
    x = min(max(x, a / (a + b) / 2), (1 + a / (a + b)) / 2)
    for _ in range(200):  # Newton's steps on I (or 1 - I), bisection where one leaves (0, 1)
        if x < (a + 1) / (a + b + 2):
            lower = incbet_fraction_mp(a, b, x)
            value = 1 - lower if upper else lower
        else:
            rest = incbet_fraction_mp(b, a, 1 - x)
            value = rest if upper else 1 - rest
        # On the logarithm of the side, whose steps hold in the far tails (I' / I grows there).
        d = mp.exp((a - 1) * mp.log(x) + (b - 1) * mp.log1p(-x) + lb) / value
        g = mp.log(value / target)
        nx = x - (-g / d if upper else g / d)
        if not 0 < nx < 1:
            nx = x / 2 if nx <= 0 else (x + 1) / 2
        if abs(nx - x) < mp.mpf(2) ** -200 * x:
            return nx
        x = nx
    return None


def nearest_or_either(root):
    """(tol, ulps) of a row whose answer is the double nearest the root, or either neighbour where
    the root lies within a hundredth of a unit of their midpoint."""
    d = float(root)
    off = abs(root - M(d)) / M(math.ulp(d))
    return (0, 0) if off < mp.mpf(0.49) else (0, 1)


# Grids, then points of a random walk over the region where the long double's step had chosen the
# neighbour.
large_incbi_cases = [(a, b, y) for a, b in [(1e4, 1e4), (3e4, 1e6), (1e6, 1e5), (2.5e5, 1e6), (1e6, 1e6),
                                             (123450.5, 67890.25)]
                     for y in (1e-300, 1e-100, 1e-20, 1e-5, 0.02, 0.3, 0.55, 0.9, 1 - 2.0 ** -20, 1 - 2.0 ** -40,
                               1 - 2.0 ** -52)]
large_incbi_cases += [(a, b, y) for a, b in [(1e8, 3e8), (1e10, 1e10), (2e12, 5e12), (1e15, 3e14)]
                      for y in (1e-100, 1e-20, 0.3, 0.9, 1 - 2.0 ** -40)]
large_incbi_cases += [(154803.8409294936, 210177.9588068367, 0.4891008604243662),
                      (126833.3684445929, 594969.2174031659, 0.6198655382837093),
                      (25964.929795739343, 48809.803306616515, 0.48792091352666755),
                      (19904.451266670752, 121213.03488210044, 0.5444271802639394),
                      (511667.8212808676, 801899.0215604582, 0.9507764407277459),
                      (92233.3658602692, 713215.0557458958, 0.9999999999999158)]
for a, b, y in large_incbi_cases:
    root = incbi_large_exact(a, b, y)
    if root is not None:
        tol, ulps = nearest_or_either(root)
        add("incbi", call("incbi", a, b, y), root, tol=tol, ulps=ulps)

# --- jv, iv: orders up to 1e3 at and around the turning point x = v, where mpmath's series still
# settle; orders past 1e7 far beyond v^2, where its asymptotic series hold.
for v in (10.5, 100.0, 1000.0, 250.25):
    for f in (0.5, 0.9, 0.99, 1.0, 1.01, 1.1, 2.0):
        x = v * f
        add("jv", call("jv", v, x), mp.besselj(M(v), M(x)))
        add("iv", call("iv", v, x), mp.besseli(M(v), M(x)))
for v in (1e7 + 0.5, 3e8, 2147483647.0):
    for x in (v * v * 1e4, 1e300):
        add("jv", call("jv", v, x), mp.besselj(M(v), M(x)))
        if v == int(v):
            add("jn", call("jn", int(v), x), mp.besselj(int(v), M(x)))

# --- j0, j1, y0, y1 at every zero below 100 (the double nearest it and its two neighbours),
# jn and yn across orders, airy from 1e-300 out to the ends of the double range. Next to a zero
# the value is no yardstick: the tolerance is 4 units in the last place of the larger of the
# value and the function's scale there (sqrt(2/(pi x)) for J and Y, |x|^(-1/4)/sqrt(pi) for Ai
# and Bi on the negative axis), written as the relative tolerance it comes to.
EPS = 2.0 ** -52


def wave_tolerance(ref, scale):
    if abs(ref) < 2.2250738585072014e-308:
        return 4 * EPS  # a value the doubles cannot hold: the test's least scale takes over
    return 4 * EPS * float(max(1, scale / abs(ref)))


def bessel_scale(x):
    return math.sqrt(2 / (math.pi * max(abs(x), 1.0)))


def airy_scale(x):
    return abs(x) ** -0.25 / math.sqrt(math.pi) if x < -1 else 0.0


zero_points = []
for fam, zero in (("j0", lambda k: mp.besseljzero(0, k)), ("j1", lambda k: mp.besseljzero(1, k)),
                  ("y0", lambda k: mp.besselyzero(0, k)), ("y1", lambda k: mp.besselyzero(1, k))):
    k = 1
    while True:
        z = float(zero(k))
        if z > 100:
            break
        for x in (math.nextafter(z, 0), z, math.nextafter(z, math.inf)):
            zero_points.append((fam, x))
        k += 1
for fam in ("j0", "j1", "y0", "y1"):
    for x in (5e-324, 1e-300, 1e-10, 0.5, 3.9241088851932941, 7.5, 1e5, 1e15, 1e300, 1.7976931348623157e308):
        zero_points.append((fam, x))
    if fam[0] == "j":
        zero_points += [(fam, -3.9241088851932941), (fam, -1e300)]
for fam, x in zero_points:
    n = int(fam[1])
    ref = mp.besselj(n, M(x)) if fam[0] == "j" else mp.bessely(n, M(x))
    add(fam, call(fam, x), ref, tol=wave_tolerance(ref, bessel_scale(x)))
for n in (2, 5, 20, 50):
    for x in (1e-5, 1.0, 10.0, 30.0, 100.0, 1e5):
        ref = mp.besselj(n, M(x))
        add("jn", call("jn", n, x), ref, tol=wave_tolerance(ref, bessel_scale(x)))
        ref = mp.bessely(n, M(x))
        add("yn", call("yn", n, x), ref, tol=wave_tolerance(ref, bessel_scale(x)))
airy_points = [s * t for s in (1, -1) for t in (1e-300, 1e-100, 1e-20, 1e-10, 1e-6, 2e-5, 0.5)]
airy_points += [2.0, 10.0, 100.0, -5.0, -20.0, -1e3, -1e6, -1e10, -1e20, -1e100, -1e300]
for k in range(1, 6):
    airy_points += [float(mp.airyaizero(k)), float(mp.airybizero(k))]
for x in airy_points:
    for part, f in (("sr_a", mp.airyai), ("sr_b", mp.airybi)):
        ref = f(M(x))
        add("airy", f"(sr_a, sr_b) = airy({num(x)}); sr_v = {part}", ref, tol=wave_tolerance(ref, airy_scale(x)))


def normal_quantile(p):
    """The t with ncdf(t) = p, by Newton's method on the log of the tail (erfinv of 1 - 2p
    would need p's digits below 1)."""
    p = mp.mpf(p)
    if p == 0.5:
        return mp.mpf(0)
    if p > 0.5:
        return -normal_quantile(1 - p)
    t = mp.mpf(-1) if p > 1e-3 else -mp.sqrt(-2 * mp.log(p))
    for _ in range(200):
        step = (mp.log(mp.ncdf(t)) - mp.log(p)) * mp.ncdf(t) / mp.npdf(t)
        t -= step
        if abs(step) < mp.mpf(10) ** -100:
            break
    return t


# --- The one-argument special functions towards their ends: poles, zeros, subnormals.
tiny = [5e-324, 1e-310, 1e-300, 1e-100, 1e-10]
big = [10.0, 100.0, 700.0, 1e5, 1e15, 1e300]
one_arg = {
    "erf": (mp.erf, [-x for x in tiny] + tiny + [0.5, 3.0, 5.9]),
    "erfc": (mp.erfc, [-3.0, 0.5, 5.0, 10.0, 26.0, 27.2]),
    "ndtr": (mp.ncdf, [-37.5, -30.0, -20.0, -8.0, 0.0, 8.0]),
    "ndtri": (lambda y: normal_quantile(y), [1e-300, 1e-100, 1e-20, 1e-5, 0.5, 1 - 1e-16, 1 - 2 ** -53]),
    "i0e": (lambda x: mp.besseli(0, x) * mp.exp(-abs(x)), big + tiny),
    "i1e": (lambda x: mp.besseli(1, x) * mp.exp(-abs(x)), big + tiny),
    "k0e": (lambda x: mp.besselk(0, x) * mp.exp(x), big + tiny),
    "k1e": (lambda x: mp.besselk(1, x) * mp.exp(x), big[:-1] + tiny[2:]),
    "k0": (lambda x: mp.besselk(0, x), [10.0, 100.0, 700.0] + tiny),
    "i0": (lambda x: mp.besseli(0, x), [10.0, 100.0, 700.0] + tiny),
    "psi": (mp.digamma, [1e-300, 1e-10, -0.5, -100.5, 1e5, 1e15, 1e300]),
    "rgamma": (mp.rgamma, [1e-300, 0.5, -170.5, 100.5, 171.5, 171.6]),
    "zetac": (mp.zeta, [1 + 1e-10, 2.0, 10.0, 60.0, 100.0]),
    "ei": (mp.ei, [-700.0, -1e-300, 1e-300, 1e-10, 700.0]),
    "spence": (lambda x: mp.polylog(2, 1 - x), [1e-300, 1e-10, 0.5, 1 - 1e-10, 1e10, 1e300]),
}
# The scaled functions out to the largest double, where 2 pi x overflows.
for name in ("i0e", "i1e", "k0e", "k1e"):
    f = one_arg[name][0]
    for x in (1e200, 3e307, 1e308, 1.7976931348623157e308) + ((-1e308,) if name[0] == "i" else ()):
        add(name, call(name, x), f(M(x)), tol=0, ulps=4)

for name, (f, xs) in one_arg.items():
    for x in xs:
        ref = f(M(x))
        if name == "zetac":
            ref = ref - 1
        add(name, call(name, x), ref)

# --- The distributions: cdf towards 1e-300 and towards 1, quantiles of 1e-300 and 1 - 1e-16.
for mu_e in (-3, 0, 3, 10, 15, 20):
    mu = 10.0 ** mu_e
    sd = math.sqrt(mu)
    for t in (-30, -3, 0, 3, 30):
        k = math.floor(mu + t * sd)
        if k < 0:
            continue
        ref = gamma_tail(k + 1, mu, True)  # P(X <= k) = Q(k + 1, mu)
        add("poisson", f"sr_d = poisson[{num(mu)}]; sr_v = sr_d.cdf({num(k)})", ref)
for p in (1e-300, 1e-100, 1e-16, 0.5, 1 - 1e-16):
    add("normal", f"sr_d = normal[0, 1]; sr_v = sr_d.quantile({num(p)})", normal_quantile(M(p)))
for x in (-38.0, -20.0, 8.0):
    add("normal", f"sr_d = normal[0, 1]; sr_v = sr_d.cdf({num(x)})", mp.ncdf(M(x)))
for shape_e in (-3, 0, 3, 12, 20):
    shape = 10.0 ** shape_e
    for t in (-30, 0, 30):
        x = shape + t * math.sqrt(shape) if shape >= 1e3 else shape * (2.0 ** t / 8 if t else 1)
        if x > 0:
            add("gammarv", f"sr_d = gammarv[0, 1, {num(shape)}]; sr_v = sr_d.cdf({num(x)})", gamma_tail(shape, x, False))
for df_e in (0, 3, 12, 20):
    df = 10.0 ** df_e
    x = df
    add("chi", f"sr_d = chi[{num(df)}]; sr_v = sr_d.cdf({num(x)})", gamma_tail(df / 2, x / 2, False))
for a_e in (0, 4, 12, 20):
    a = 10.0 ** a_e
    add("betarv", f"sr_d = betarv[{num(a)}, {num(a)}]; sr_v = sr_d.cdf(0.5)", mp.mpf(0.5))
for df in (1.0, 3.0, 1e3, 1e10):
    for t in (-1e10, -30.0, 2.0):
        tt, d = M(t), M(df)
        ref = mp.betainc(d / 2, mp.mpf(0.5), 0, d / (d + tt * tt), regularized=True) / 2
        add("student", f"sr_d = student[{num(df)}]; sr_v = sr_d.cdf({num(t)})", ref if t < 0 else 1 - ref)

# --- Elementary functions: 2 units in the last place at the far ends.
ends = [5e-324, 1e-310, 2.2250738585072014e-308, 1e-300, 1e22, 2.0 ** 1000, 1.7976931348623157e308]
elem = {
    "exp": (mp.exp, [-745.0, -708.5, 1e-300, 709.7, 5e-324]),
    "log": (mp.log, ends),
    "log2": (mp.log, ends),
    "log10": (mp.log10, ends),
    "sqrt": (mp.sqrt, ends),
    "cbrt": (mp.cbrt, ends),
    "sin": (mp.sin, ends),
    "cos": (mp.cos, ends),
    "tan": (mp.tan, ends),
    "atan": (mp.atan, ends),
    "asinh": (mp.asinh, ends),
    "atanh": (mp.atanh, [5e-324, 1e-300, 0.5, 1 - 2 ** -53]),
    "sinh": (mp.sinh, [5e-324, 1e-300, 1e-8, 710.0]),
    "tanh": (mp.tanh, [5e-324, 1e-300, 1e-8, 20.0]),
}
for name, (f, xs) in elem.items():
    for x in xs:
        ref = f(M(x)) / (mp.log(2) if name == "log2" else 1)
        add(name, call(name, x), ref, tol=0, ulps=2)

out = pathlib.Path(__file__).resolve().parent.parent / "tests/unit/special_reference_rows.inc"
with open(out, "w") as fh:
    fh.write(f"// Written by tools/special_reference.py from mpmath at {mp.mp.prec} bits: family, command, reference,\n")
    fh.write("// relative tolerance, tolerance in units in the last place, note.\n")
    for family, command, ref, tol, ulps, note in ROWS:
        fh.write(f'{{"{family}", "{command}", {num(ref) if math.isfinite(ref) else ("HUGE_VAL" if ref > 0 else "-HUGE_VAL")}, {tol!r}, {ulps}, "{note}"}},\n')
counts = {}
for r in ROWS:
    counts[r[0]] = counts.get(r[0], 0) + 1
print(f"wrote {len(ROWS)} rows to {out}:", ", ".join(f"{k} {v}" for k, v in counts.items()))
