#!/usr/bin/env python3
"""Writes tests/unit/complex_reference_rows.inc: every complex elementary builtin and the
complex * / ^ at a grid of arguments (+-0, subnormals, 1e-300 to 1.7e308, both sides of the cuts,
near zeros and poles), each row the function, the argument's parts (and the second operand's),
and the exact value's parts from mpmath at 60 digits rounded to doubles.

    python3 tools/complex_reference.py          (needs python3-mpmath)

A zero part on a cut stands in mpmath for a number far below the doubles (2^-2200) with the
zero's sign, so that the row takes the side of the cut the zero names.
Each value is computed at 60 digits and the spread of the arguments' magnitudes, and again
at twice that; where the doubles differ (a cancellation), the digits are doubled until two
agree. The argument 0 of a function and a power of 0 are left to the special values' table. Rows whose
exact value has an infinite or NaN part are left to the table of special values
(tests/unit/complex_reference_test.cpp).

The conventions of the builtins: log10 and log2 keep the angle unscaled in their imaginary
part; on a cut the sign of the zero part names the side (C99's Annex G) for every function.
"""
import math
import pathlib
import random
import mpmath as mp

TINY = mp.mpf(2) ** -2200

MAGS = [0.0, 5e-324, 1e-300, 1e-20, 1e-5, 0.6, 1.0, 1.5, 20.0, 400.0, 710.0, 1e20, 1.7e308]
QUADRANTS = [(1, 1), (-1, 1), (-1, -1), (1, -1)]
HALF_PI = math.pi / 2


def on_cut(name, x, y):
    """Whether x + yi lies on a cut of the function, so that the sign of a zero part chooses."""
    if name in ("sqrt", "ln", "log10", "log2", "arg", "^"):
        return y == 0 and x < 0
    if name in ("asin", "acos", "atanh"):
        return y == 0 and abs(x) > 1
    if name == "acosh":
        return y == 0 and x < 1
    if name in ("atan", "asinh"):
        return x == 0 and abs(y) > 1
    return False


def part(v, cut):
    """A double as mpmath reads it; a zero part on a cut is a tiny number of its sign."""
    if v == 0.0 and cut:
        return TINY if math.copysign(1.0, v) > 0 else -TINY
    return mp.mpf(v)


def z_of(name, x, y):
    cut = on_cut(name, x, y)
    return mp.mpc(part(x, cut), part(y, cut))


# The inverse functions, whose value below a cut comes from the one above by their symmetries:
# f(conj z) = conj f(z) for each, and asinh and atan (cuts on the imaginary axis) are odd, so
# f(-0 + yi) = -conj f(+0 + yi). mpmath's acosh takes the segment (-1, 1) from above on both
# sides; the symmetries give C99's Annex G there too.
INVERSE = ("asin", "acos", "atan", "asinh", "acosh", "atanh")


def unary_value(name, fn, x, y):
    if name not in INVERSE or not on_cut(name, x, y):
        return fn(z_of(name, x, y))
    w = fn(z_of(name, x if x != 0 else 0.0, y if y != 0 else 0.0))
    if y == 0 and math.copysign(1.0, y) < 0:
        w = mp.conj(w)
    if x == 0 and math.copysign(1.0, x) < 0:
        w = -mp.conj(w)
    return w


def start_digits(*parts):
    """60 digits and twice the spread of the parts' magnitudes and 1: a tiny part beside a large
    one (or beside the 1 of 1 + z^2) needs that many more before mpmath's formulas resolve it."""
    mags = [abs(mp.mpf(v)) for v in parts if v != 0 and mp.isfinite(v)] + [mp.mpf(1)]
    return 60 + 2 * int(mp.log10(max(mags) / min(mags)))


UNARY = {
    "sqrt": lambda z: mp.sqrt(z),
    "exp": lambda z: mp.exp(z),
    "ln": lambda z: mp.log(z),
    "log10": lambda z: mp.mpc(mp.log(abs(z), 10), mp.arg(z)),
    "log2": lambda z: mp.mpc(mp.log(abs(z), 2), mp.arg(z)),
    "sin": mp.sin, "cos": mp.cos, "tan": mp.tan,
    "cot": mp.cot, "sec": mp.sec, "csc": mp.csc,
    "sinh": mp.sinh, "cosh": mp.cosh, "tanh": mp.tanh,
    "asin": mp.asin, "acos": mp.acos, "atan": mp.atan,
    "asinh": mp.asinh, "acosh": mp.acosh, "atanh": mp.atanh,
    "abs": lambda z: mp.mpc(abs(z), 0),
    "arg": lambda z: mp.mpc(mp.arg(z), 0),
}

BINARY = {
    "*": lambda z, w: z * w,
    "/": lambda z, w: z / w,
    "^": lambda z, w: mp.power(z, w),
}

# Points near the zeros, poles and cuts of each function, beyond the grid.
NEAR = {
    "tan": [(HALF_PI, 0.0), (HALF_PI, 1e-5), (HALF_PI, 1e-20), (1.0, 400.0), (1.0, 30.0), (math.pi, 1e-300)],
    "cot": [(1e-5, 0.0), (0.0, 1e-20), (1e-20, 1e-20), (math.pi, 1e-10), (HALF_PI, 1e-5), (1.0, 400.0)],
    "sec": [(1.0, 800.0), (HALF_PI, 0.0), (HALF_PI, 1e-10), (1.0, 709.0), (3.0, 720.0)],
    "csc": [(1.0, 800.0), (math.pi, 0.0), (math.pi, 1e-10), (1e-10, 1e-10), (1.0, 730.0)],
    "tanh": [(700.0, 0.0), (0.0, HALF_PI), (1e-5, HALF_PI), (30.0, 1.0)],
    "sin": [(math.pi, 0.0), (math.pi, 1e-10), (0.0, 1e20), (1e-300, 700.0)],
    "cos": [(HALF_PI, 0.0), (HALF_PI, 1e-10), (1.0, 1e20)],
    "exp": [(710.0, 0.0), (710.0, 1.0), (709.0, HALF_PI), (-745.0, 1.0), (1.0, math.pi)],
    "sinh": [(0.0, math.pi), (1e-10, math.pi), (710.0, 1.0)],
    "cosh": [(0.0, HALF_PI), (710.0, 1.0)],
    "ln": [(0.6, 0.8), (0.8, 0.6), (1.0, 1e-10), (1.0 - 2.0 ** -53, 1e-8), (1.7e308, 1e308), (-1.0, 1e-300)],
    "log10": [(0.6, 0.8), (1.0, 1e-10), (1.7e308, 1e308), (5e-324, 5e-324)],
    "log2": [(0.6, 0.8), (1.0, 1e-10), (1.7e308, 1e308), (0.28, 0.96)],
    "sqrt": [(-2.0, -1.0), (-2.0, 1.0), (0.0, 5e-324), (1.7e308, 1.7e308), (5e-324, 5e-324), (-1e-300, -0.0), (-4.0, -1.0)],
    "asin": [(1.0, 1e-10), (2.0, 0.0), (-2.0, -0.0), (0.5, 1e-10)],
    "acos": [(1.0, 1e-10), (1.0 - 2.0 ** -53, 0.0), (-2.0, 0.0)],
    "atan": [(0.0, 2.0), (-0.0, 2.0), (0.0, -2.0), (1e-10, 1.0), (2.0, 0.0)],
    "asinh": [(0.0, 2.0), (-0.0, 2.0), (1e-10, 1.0)],
    "acosh": [(1.0, 1e-10), (0.5, 0.0), (-2.0, -0.0)],
    "atanh": [(1.0, 1e-10), (2.0, 0.0), (2.0, -0.0), (0.5, 0.0)],
    "abs": [(3.0, 4.0), (1.7e308, 1.7e308), (5e-324, 5e-324), (1e-310, 3e-310)],
    "arg": [(-1.0, 0.0), (-1.0, -0.0), (-0.0, 0.0), (-0.0, -0.0)],
}

BIN_NEAR = [
    ("/", (1.7e308, 1.7e308), (1.7e308, 1.7e308)), ("/", (1.0, 0.0), (1e308, 1e308)),
    ("/", (5e-324, 1e-323), (1e-300, 2e-300)), ("/", (1e-310, 1e-310), (3.0, 4.0)),
    ("/", (1.0, 2.0), (3.0, 4.0)), ("/", (1.0, 1.0), (1.0, 1.0 - 2.0 ** -52)),
    ("/", (1e300, 1e-300), (1e-300, 1e300)), ("/", (3.0, 0.0), (0.0, 1e-310)),
    ("*", (1.0 + 2.0 ** -30, 1.0), (1.0 - 2.0 ** -30, 1.0 + 2.0 ** -29)), ("*", (1e200, 1e200), (1e200, -1e200)),
    ("*", (1e-200, 1e-200), (1e-200, 1e-200)), ("*", (3.0, 4.0), (4.0, -3.0)),
    ("^", (0.0, 0.5), (-1.0, 0.0)), ("^", (1e200, 1e200), (2.0, 0.0)), ("^", (3.0, 4.0), (-1.0, 0.0)),
    ("^", (1e-300, 1e-300), (-1.0, 0.0)), ("^", (2.0, 1.0), (2.0, 0.0)), ("^", (-8.0, 0.0), (1.0 / 3.0, 0.0)),
    ("^", (1.0, 1.0), (0.5, 0.5)), ("^", (0.6, 0.8), (3.0, 0.0)), ("^", (2.0, 3.0), (1.0, 0.0)),
    # The real part overflows; the imaginary part 2ab is a double.
    ("^", (1.7e308, 0.5), (2.0, 0.0)), ("^", (1.7e308, -0.5), (2.0, 0.0)),
]


def to_double(v):
    """A real number rounded to the nearest double (with the overflow to infinity)."""
    if v == 0:
        return math.copysign(0.0, float(mp.sign(v)) if v != 0 else 1.0)
    return float(v)


def double_of(v):
    if mp.isnan(v):
        return math.nan
    if mp.isinf(v):
        return math.inf if v > 0 else -math.inf
    if abs(v) >= mp.mpf(2) ** 1024 * (1 - mp.mpf(2) ** -54):
        return math.inf if v > 0 else -math.inf
    d = float(v)
    if d == 0.0:
        return -0.0 if v < 0 else 0.0
    return d


def evaluate(f, dps):
    with mp.workdps(dps):
        try:
            w = f()
        except (ZeroDivisionError, ValueError):
            return None
        w = mp.mpc(w)
        return double_of(w.real), double_of(w.imag)


def same(a, b):
    return all((math.isnan(p) and math.isnan(q)) or (p == q and math.copysign(1, p) == math.copysign(1, q))
               for p, q in zip(a, b))


ROWS = []
DROPPED = []


def add(name, f, x, y, u=0.0, v=0.0):
    # Raised where a cancellation leaves the doubles unsettled (a tiny part beside a large one:
    # mpmath's noise at 60 digits is itself a double).
    if x == 0 and y == 0 and (name in UNARY or name == "^"):
        return
    cut = on_cut(name, x, y)
    d0 = start_digits(x, y, u, v, *([TINY] if cut and (x == 0 or y == 0) else []))
    r60 = None
    for dps in (d0, 2 * d0, 4 * d0, 8 * d0):
        r = evaluate(f, dps)
        if r is None:
            return
        if r60 is not None and same(r60, r):
            break
        r60 = r
    else:
        DROPPED.append((name, x, y, u, v))
        return
    if any(math.isnan(p) for p in r60):
        return
    # A part whose exact value is infinite: the value's finite part is kept (infinite ones only in
    # the special values' table) unless both overflow.
    if all(math.isinf(p) for p in r60):
        return
    ROWS.append((name, x, y, u, v, r60[0], r60[1]))


def unary_rows():
    for name, fn in UNARY.items():
        pts = []
        for i, mx in enumerate(MAGS):
            for j, my in enumerate(MAGS):
                sx, sy = QUADRANTS[(i + 2 * j + len(name)) % 4]
                pts.append((sx * mx, sy * my))
        # Both sides of the cuts on the two axes, far out too for the functions with cuts.
        for a in (-2.0, -0.5, 0.5, 2.0) + ((-1e300, 1e300) if name in INVERSE + ("ln", "sqrt") else ()):
            pts += [(a, 0.0), (a, -0.0)]
            pts += [(0.0, a), (-0.0, a)]
        pts += NEAR.get(name, [])
        for x, y in pts:
            add(name, lambda x=x, y=y: unary_value(name, fn, x, y), x, y)


def operand(name, u, v):
    """The second operand: an exponent and a factor or divisor have no cut."""
    return mp.mpc(u, v)


def binary_rows():
    rng = random.Random(100)
    mags = [0.0, 5e-324, 1e-300, 1e-5, 1.0, 1.5, 3.0, 1e20, 1e300, 1.7e308]
    small = [0.0, 0.5, 1.0, 2.0, 3.0, -1.0, -2.0, 0.25, 1.5, 10.0]
    for name, fn in BINARY.items():
        for _ in range(240):
            x, y = rng.choice(mags) * rng.choice((1, -1)), rng.choice(mags) * rng.choice((1, -1))
            if name == "^":
                # Moderate exponents: the power's exact value is then a double in most rows.
                if x == 0 and y == 0:
                    continue
                u, v = rng.choice(small), rng.choice([0.0, 0.0, 0.5, -1.0, 1e-5])
            else:
                u, v = rng.choice(mags) * rng.choice((1, -1)), rng.choice(mags) * rng.choice((1, -1))
                if name == "/" and u == 0 and v == 0:
                    continue
            add(name, lambda x=x, y=y, u=u, v=v, fn=fn: fn(z_of(name, x, y), operand(name, u, v)), x, y, u, v)
    for name, (x, y), (u, v) in BIN_NEAR + large_exponent_powers():
        fn = BINARY[name]
        add(name, lambda x=x, y=y, u=u, v=v, fn=fn: fn(z_of(name, x, y), operand(name, u, v)), x, y, u, v)


def large_exponent_powers():
    """Powers whose w log z has a size from 100 to 1e6 (its real part within +-700, so that the
    value is a double): the angle and the modulus need bits beyond a double's. Complex bases,
    and real ones of both signs."""
    rng = random.Random(117)
    rows = []
    for size in (1e2, 1e3, 1e4, 4e4, 1e5, 1e6):
        for base in ("complex", "positive", "negative"):
            m = 10 ** rng.uniform(-3, 3)
            x = m if base == "positive" else -m if base == "negative" else m * rng.choice((1, -1))
            y = 10 ** rng.uniform(-3, 3) * rng.choice((1, -1)) if base == "complex" else 0.0
            with mp.workdps(40):
                re = rng.uniform(-min(700.0, size), min(700.0, size))
                w = mp.mpc(re, math.sqrt(size * size - re * re) * rng.choice((1, -1))) / mp.log(mp.mpc(x, y))
            rows.append(("^", (x, y), (float(w.real), float(w.imag))))
    return rows


def num(v):
    if math.isnan(v):
        return "NAN"
    if math.isinf(v):
        return "HUGE_VAL" if v > 0 else "-HUGE_VAL"
    if v == 0.0:
        return "-0.0" if math.copysign(1.0, v) < 0 else "0.0"
    return repr(v)


def main():
    unary_rows()
    binary_rows()
    out = pathlib.Path(__file__).resolve().parent.parent / "tests" / "unit" / "complex_reference_rows.inc"
    lines = ["// Written by tools/complex_reference.py from mpmath at 60 digits: function, argument's parts,",
             "// second operand's parts (binary operators), exact value's parts rounded to doubles."]
    for name, x, y, u, v, re, im in ROWS:
        lines.append('{"%s", %s, %s, %s, %s, %s, %s},' % (name, num(x), num(y), num(u), num(v), num(re), num(im)))
    out.write_text("\n".join(lines) + "\n")
    print(f"{len(ROWS)} rows; {len(DROPPED)} left out where no two precisions agree: {DROPPED}")


if __name__ == "__main__":
    main()
