#!/usr/bin/env python3
"""Writes tests/unit/reduction_reference_rows.inc: the reductions (sum, mean, var, stddev, max,
min, range, the norms of every order, dot, their row and column forms and the NaN-skipping
ones) over hard data, each row the value exact arithmetic gives (Python's fractions for sums,
means, variances, products and magnitudes; mpmath at 300 bits for square roots and p-th
roots), rounded once to a double.

Data: sums that cancel to a millionth of their terms ([1e16, 1, -1e16, 1] repeated), a
harmonic row less itself, large offsets with small noise, alternating powers of two, sets that
overflow or underflow only in their squares or partial sums, NaN and infinity mixes, one
element; shapes 1 x n, n x 1 and by rows and columns; kinds real, complex, integer, range and
sparse. Every element is made by operations both sides round the same way (IEEE division,
sums and products of exact values), so the command and this script hold the same doubles.

    python3 tools/reduction_reference.py     (needs python3-mpmath)

Tolerance: 0 units in the last place (the double nearest the exact value) for what the
compensated kernels give: sums, means, dot products and the 1- and 2-norms; 1 for variances
and deviations (a quotient and a root after the exact sum); the p-norms of other orders and
sums of ranges, which keep their own walks, are held to 1e-13 relative with a note. A row whose exact value is beyond the doubles expects the infinity; a NaN row expects NaN.
"""
import math
import pathlib
from fractions import Fraction as F
import mpmath as mp

mp.mp.prec = 300
ROWS = []
OUT = pathlib.Path(__file__).resolve().parent.parent / "tests" / "unit" / "reduction_reference_rows.inc"
BIG = F(2) ** 1024 - F(2) ** 970  # from here a value rounds to infinity


def to_double(q):
    """The double nearest the exact value q (a Fraction or an mpf), infinity past the range."""
    if isinstance(q, F):
        if abs(q) >= BIG:
            return math.inf if q > 0 else -math.inf
        return float(q)
    if abs(q) >= mp.mpf(BIG.numerator) / BIG.denominator:
        return math.inf if q > 0 else -math.inf
    # mpmath rounds to nearest at 53 bits, subnormals included through the Fraction.
    return float(F(int(mp.floor(q * 2 ** 1200)), 2 ** 1200)) if q != 0 else 0.0


def num(v):
    if math.isnan(v):
        return "NAN"
    if math.isinf(v):
        return "INFINITY" if v > 0 else "-INFINITY"
    return repr(float(v))


def add(family, setup, command, ref, ulps=0, relative=0.0, note=""):
    ROWS.append((family, setup, command, ref, ulps, relative, note))


# ---- exact reductions over lists of doubles (NaN and infinities decided first) ----

def special(xs):
    """NaN or the infinity the exact sum has, or None when every element is finite."""
    if any(math.isnan(x) for x in xs):
        return math.nan
    ups = any(x == math.inf for x in xs)
    downs = any(x == -math.inf for x in xs)
    if ups and downs:
        return math.nan
    if ups or downs:
        return math.inf if ups else -math.inf
    return None


SCALE = 1074  # every double is a whole multiple of 2^-1074
CACHE = {}


def scaled(xs):
    """The elements as whole multiples of 2^-1074, exact; kept for the list."""
    key = id(xs)
    if key not in CACHE:
        out = []
        for x in xs:
            num, den = x.as_integer_ratio()
            out.append(num * ((1 << SCALE) // den))
        CACHE[key] = (xs, out)
    return CACHE[key][1]


def exact_sum(xs):
    return F(sum(scaled(xs)), 1 << SCALE)


def exact_power_sum(xs, p):
    return F(sum(abs(v) ** p for v in scaled(xs)), 1 << (SCALE * p))


def e_sum(xs):
    s = special(xs)
    return s if s is not None else to_double(exact_sum(xs))


def e_mean(xs):
    s = special(xs)
    return s if s is not None else to_double(exact_sum(xs) / len(xs))


def e_var_exact(xs):
    n = len(xs)
    return (exact_power_sum(xs, 2) - exact_sum(xs) ** 2 / n) / (n - 1)


def e_var(xs):
    if len(xs) == 1:
        return math.nan if math.isnan(xs[0]) else 0.0
    if special(xs) is not None:
        return math.nan
    return to_double(e_var_exact(xs))


def root(q, p=2):
    return mp.root(mp.mpf(q.numerator) / q.denominator, p)


def e_std(xs):
    if len(xs) == 1:
        return math.nan if math.isnan(xs[0]) else 0.0
    if special(xs) is not None:
        return math.nan
    return to_double(root(e_var_exact(xs)))


def e_norm(xs, p):
    if any(math.isnan(x) for x in xs):
        return math.nan
    if any(math.isinf(x) for x in xs):
        return math.inf
    if p == 1:
        return to_double(exact_power_sum(xs, 1))
    if p == math.inf:
        return max(abs(x) for x in xs)
    return to_double(root(exact_power_sum(xs, p), p))


def e_dot(xs, ys):
    a, b = scaled(xs), scaled(ys)
    return to_double(F(sum(u * v for u, v in zip(a, b)), 1 << (2 * SCALE)))


def c_norm2(re, im):
    return to_double(root(exact_power_sum(re, 2) + exact_power_sum(im, 2)))


def c_abs(a, b):
    return root(F(a) ** 2 + F(b) ** 2)


# ---- data sets: (name, velmo statements making rr_x, the doubles) ----

def cancel(n):
    pattern = [1e16, 1.0, -1e16, 1.0]
    setup = ("rr_x = zeros(1, %d); rr_x[1:4:%d] = 1e16; rr_x[2:4:%d] = 1; rr_x[3:4:%d] = -1e16; "
             "rr_x[4:4:%d] = 1" % (n, n, n, n, n))
    return "cancel %d" % n, setup, [pattern[k % 4] for k in range(n)]


def harmonic(m):
    v = [1.0 / k for k in range(1, m + 1)]
    return "harmonic less itself %d" % (2 * m), "rr_h = 1 ./ (1:%d); rr_x = [rr_h, -rr_h]" % m, v + [-t for t in v]


def offset(n):
    xs = [1e8 + ((k * 7919) % 997) / 997 for k in range(1, n + 1)]
    return "1e8 + noise %d" % n, "rr_x = 1e8 + (((1:%d) * 7919) %% 997) / 997" % n, xs


def powers(n):
    xs = [(-1.0) ** k * 2.0 ** (k % 60) for k in range(1, n + 1)]
    return "alternating powers of two %d" % n, "rr_x = (-1) .^ (1:%d) .* 2 .^ ((1:%d) %% 60)" % (n, n), xs


def literal(name, xs):
    body = ", ".join("nan" if math.isnan(x) else ("inf" if x == math.inf else "-inf" if x == -math.inf else repr(x))
                     for x in xs)
    return name, "rr_x = [%s]" % body, xs


SETS = [
    cancel(1000000),
    cancel(4000),
    harmonic(100000),
    offset(100000),
    powers(20000),
    literal("overflowing partial sums", [1e308, 1e308, -1e308, -5e307]),
    literal("variance beyond doubles", [1e200, 0.0, 0.0]),
    literal("deviation beyond doubles", [1.5e308, -1.5e308, -1.5e308]),
    literal("squares below doubles", [3e-300, 4e-300, 0.0]),
    literal("subnormals", [5e-324, 5e-324, 1e-323, -5e-324]),
    literal("large equal", [1.5e308, 1.5e308, 1.5e308, 1.5e308]),
    literal("close to a billion", [1e9 + 1, 1e9 + 2, 1e9 + 3]),
    literal("NaN inside", [1.0, math.nan, 3.0, 4.0]),
    literal("NaN first", [math.nan, 2.0, 3.0]),
    literal("NaN last", [1.0, 2.0, math.nan]),
    literal("infinity", [1.0, math.inf, 2.0]),
    literal("infinities of both signs", [math.inf, 1.0, -math.inf]),
    literal("one element", [7.25, ]),
    literal("tenths", [0.1] * 10 + [-0.3] * 3),
]


def whole_rows(name, setup, xs):
    fam = "whole " + name
    add(fam, setup, "sum(rr_x)", e_sum(xs))
    add(fam, setup, "mean(rr_x)", e_mean(xs))
    add(fam, setup, "rr_x.sum", e_sum(xs))
    add(fam, setup, "var(rr_x)", e_var(xs), ulps=1)
    add(fam, setup, "stddev(rr_x)", e_std(xs), ulps=1)
    add(fam, setup, "rr_x.stddev", e_std(xs), ulps=1)
    if not any(math.isnan(x) for x in xs):
        add(fam, setup, "max(rr_x)", max(xs))
        add(fam, setup, "min(rr_x)", min(xs))
        add(fam, setup, "rr_t = range(rr_x); rr_v = rr_t[2] - rr_t[1]", to_double(F(max(xs)) - F(min(xs)))
            if not any(math.isinf(x) for x in xs) else max(xs) - min(xs))
    add(fam, setup, "norm(rr_x)", e_norm(xs, 2))
    add(fam, setup, "norm(rr_x, 1)", e_norm(xs, 1))
    add(fam, setup, "norm(rr_x, inf)", e_norm(xs, math.inf))
    if all(math.isfinite(x) for x in xs) and max(abs(x) for x in xs) < 1e100 and len(xs) <= 100000:
        add(fam, setup, "norm(rr_x, 3)", e_norm(xs, 3), relative=1e-13, note="the p-norm's scaled walk")
    if all(math.isfinite(x) for x in xs) and max(abs(x) for x in xs) < 1e150:
        add(fam, setup, "dot(rr_x, rr_x)", e_dot(xs, xs))
        rev = xs[::-1]
        add(fam, setup, "dot(rr_x, rr_x[%d:-1:1])" % len(xs), e_dot(xs, rev))
    # A column holds the same elements.
    add(fam, setup + "; rr_x = rr_x'", "sum(rr_x)", e_sum(xs))
    add(fam, setup + "; rr_x = rr_x'", "var(rr_x)", e_var(xs), ulps=1)
    add(fam, setup + "; rr_x = rr_x'", "norm(rr_x)", e_norm(xs, 2))
    # NaN-skipping forms: the elements that are numbers.
    nums = [x for x in xs if not math.isnan(x)]
    if len(nums) != len(xs) and nums:
        add(fam, setup, "sum[1](rr_x)", e_sum(nums))
        add(fam, setup, "mean[1](rr_x)", e_mean(nums))
        add(fam, setup, "var[1](rr_x)", e_var(nums), ulps=1)
        add(fam, setup, "stddev[1](rr_x)", e_std(nums), ulps=1)


def line_rows(name, setup, xs, lines):
    """The data as `lines` rows (row forms) and as `lines` columns (column forms)."""
    n = len(xs)
    if n % lines:
        return
    c = n // lines
    fam = "lines " + name
    rows = [xs[i * c:(i + 1) * c] for i in range(lines)]
    for form, ref in (("rowsum", e_sum), ("rowmean", e_mean), ("rowvar", e_var), ("rowstddev", e_std)):
        ulps = 1 if "var" in form or "std" in form else 0
        for i, r in enumerate(rows):
            add(fam, setup + "; rr_M = reshape(rr_x, %d, %d)" % (lines, c),
                "rr_t = %s(rr_M); rr_v = rr_t[%d]" % (form, i + 1), ref(r), ulps=ulps)
    # Columns of the transpose: the same lines, read down the columns of the stored matrix.
    for form, ref in (("columnsum", e_sum), ("columnmean", e_mean), ("columnvar", e_var), ("columnstddev", e_std)):
        ulps = 1 if "var" in form or "std" in form else 0
        for i, r in enumerate(rows):
            add(fam, setup + "; rr_M = reshape(rr_x, %d, %d)'" % (lines, c),
                "rr_t = %s(rr_M); rr_v = rr_t[%d]" % (form, i + 1), ref(r), ulps=ulps)


    # Matrix norms: the largest sum of magnitudes along a row (inf), down a column (1).
    if all(math.isfinite(x) for x in xs):
        largest = max(e_norm(r, 1) for r in rows)
        add(fam, setup + "; rr_M = reshape(rr_x, %d, %d)" % (lines, c), "norm(rr_M, inf)", largest)
        add(fam, setup + "; rr_M = reshape(rr_x, %d, %d)'" % (lines, c), "norm(rr_M, 1)", largest)


def complex_rows(name, setup, xs):
    if not all(math.isfinite(x) for x in xs) or max(abs(x) for x in xs) > 1e150:
        return
    fam = "complex " + name
    n = len(xs)
    re, im = xs, xs[::-1]
    s = setup + "; rr_z = rr_x + 1i * rr_x[%d:-1:1]" % n
    add(fam, s, "real(sum(rr_z))", e_sum(re))
    add(fam, s, "imag(sum(rr_z))", e_sum(im))
    add(fam, s, "real(mean(rr_z))", e_mean(re))
    add(fam, s, "imag(mean(rr_z))", e_mean(im))
    if n > 1:
        v = e_var_exact(re) + e_var_exact(im)
        add(fam, s, "var(rr_z)", to_double(v), ulps=1)
        add(fam, s, "stddev(rr_z)", to_double(root(v)), ulps=1)
    add(fam, s, "norm(rr_z)", c_norm2(re, im))
    add(fam, s, "norm(rr_z, inf)", to_double(max(c_abs(a, b) for a, b in zip(re, im))), ulps=1,
        note="each modulus rounded")
    add(fam, s, "norm(rr_z, 1)", to_double(mp.fsum(c_abs(a, b) for a, b in zip(re, im))), ulps=2,
        note="each modulus rounded")
    a, b = scaled(re), scaled(im)
    d = F(sum(u * u - v * v for u, v in zip(a, b)), 1 << (2 * SCALE))
    add(fam, s, "real(dot(rr_z, rr_z))", to_double(d))
    d = F(sum(2 * u * v for u, v in zip(a, b)), 1 << (2 * SCALE))
    add(fam, s, "imag(dot(rr_z, rr_z))", to_double(d))


for name, setup, xs in SETS:
    whole_rows(name, setup, xs)
    if len(xs) >= 1000:
        line_rows(name, setup, xs, 4)
    complex_rows(name, setup, xs)

# Complex elements with a NaN part, skipped whole.
zs = "rr_z = [1 + 2i, nan + 1i, 3 - 1i, 0.5 + 0.25i]"
add("complex NaN-skipping", zs, "real(sum[1](rr_z))", 4.5)
add("complex NaN-skipping", zs, "imag(sum[1](rr_z))", 1.25)
add("complex NaN-skipping", zs, "real(mean[1](rr_z))", 1.5)
add("complex NaN-skipping", zs, "imag(mean[1](rr_z))", to_double(F(5, 4) / 3))
add("complex NaN-skipping", zs, "norm(rr_z)", math.nan)
add("complex NaN-skipping", zs, "norm(rr_z, 1)", math.nan)
add("complex NaN-skipping", zs, "norm(rr_z, inf)", math.nan)

# Integer matrices: whole numbers the integer kind holds, and their norms.
n = 100000
ints = [((k * 7919) % 20011) - 10000 for k in range(1, n + 1)]
si = "rr_x = convert(((1:%d) * 7919) %% 20011 - 10000, \"Z\")" % n
fam = "integer offsets %d" % n
add(fam, si, "sum(rr_x)", float(sum(ints)))
add(fam, si, "mean(rr_x)", to_double(F(sum(ints), n)))
ints = [float(v) for v in ints]
add(fam, si, "var(rr_x)", e_var(ints), ulps=1)
add(fam, si, "stddev(rr_x)", e_std(ints), ulps=1)
add(fam, si, "norm(rr_x)", e_norm(ints, 2))
add(fam, si, "norm(rr_x, 1)", e_norm(ints, 1))

# Ranges: elements s + k d; their sums and variances keep the range's own formulas.
for s0, d, m in ((0.1, 0.1, 10000), (-5000.5, 1.0, 10001), (1e15, 0.25, 1000)):
    el = [s0 + k * d for k in range(m)]
    sr = "rr_x = %r:%r:%r" % (s0, d, s0 + (m - 1) * d + d / 2)
    fam = "range %r step %r" % (s0, d)
    add(fam, sr, "length(rr_x)", float(m))
    add(fam, sr, "sum(rr_x)", e_sum(el), relative=1e-13, note="the range's own sum")
    add(fam, sr, "mean(rr_x)", e_mean(el), relative=1e-13, note="the range's own mean")
    add(fam, sr, "max(rr_x)", max(el), relative=1e-13, note="the range's own last element")
    add(fam, sr, "norm(rr_x)", e_norm(el, 2), relative=1e-13, note="the range's elements")

# Sparse: the cancelling pattern on the diagonal of a large matrix.
m = 400
diag = [[1e16, 1.0, -1e16, 1.0][k % 4] for k in range(m)]
ss = ("rr_d = zeros(1, %d); rr_d[1:4:%d] = 1e16; rr_d[2:4:%d] = 1; rr_d[3:4:%d] = -1e16; rr_d[4:4:%d] = 1; "
      "rr_x = zeros(%d, %d); rr_x[1:%d:%d] = rr_d; rr_x = convert(rr_x, \"S\")" % (m, m, m, m, m, m, m, m + 1, m * m))
fam = "sparse diagonal %d" % m
add(fam, ss, "sum(rr_x)", e_sum(diag))
add(fam, ss, "mean(rr_x)", e_mean(diag + [0.0] * (m * m - m)))
LEFT_OUT = []
add(fam, ss, "norm(rr_x, 1)", 1e16)
add(fam, ss, "norm(rr_x, inf)", 1e16)

# Sparse lines: row i of 8 x 2000 holds [1e16, i, -1e16, 2^-i] repeated in every fifth column,
# zeros between; the column forms read the transpose.
rows, cols = 8, 2000
dense = []
for i in range(1, rows + 1):
    line = [0.0] * cols
    for k, c in enumerate(range(0, cols, 5)):
        line[c] = [1e16, float(i), -1e16, 2.0 ** -i][k % 4]
    dense.append(line)
q = cols // 5 // 4
sl = ("rr_q = zeros(%d, %d); rr_q[1:%d, 1:4:%d] = 1e16; rr_q[1:%d, 2:4:%d] = (1:%d)' * ones(1, %d); "
      "rr_q[1:%d, 3:4:%d] = -1e16; rr_q[1:%d, 4:4:%d] = (0.5 .^ (1:%d))' * ones(1, %d); "
      "rr_y = zeros(%d, %d); rr_y[1:%d, 1:5:%d] = rr_q"
      % (rows, cols // 5, rows, cols // 5, rows, cols // 5, rows, q, rows, cols // 5, rows, cols // 5, rows, q,
         rows, cols, rows, cols))
fam = "sparse lines %d x %d" % (rows, cols)
everything = [v for line in dense for v in line]
add(fam, sl + "; rr_x = convert(rr_y, \"S\")", "mean(rr_x)", e_mean(everything))
for shape, forms in (("rr_y", ("rowsum", "rowmean")), ("rr_y'", ("columnsum", "columnmean"))):
    for form in forms:
        ref = e_sum if form.endswith("sum") else e_mean
        for i, line in enumerate(dense):
            add(fam, sl + "; rr_x = convert(%s, \"S\")" % shape, "rr_t = %s(rr_x); rr_v = rr_t[%d]" % (form, i + 1),
                ref(line))

# Column forms of matrices wider than a vector of columns and of a width no multiple of one:
# element k of the data is (-1)^k 2^(7k mod 61 - 30) + (k mod 13) / 8, so that down a column the
# magnitudes jump up and down (by 2^11 in the first) and the signs alternate; eleven rows make a
# block of eight and a rest, five a rest alone. The second matrix holds NaN, infinities and
# negative zeros.
def lane_data(n):
    return [(-1.0) ** k * 2.0 ** ((k * 7) % 61 - 30) + (k % 13) / 8 for k in range(1, n + 1)]


def lane_setup(n):
    return "rr_k = 1:%d; rr_x = (-1) .^ rr_k .* 2 .^ ((rr_k * 7) %% 61 - 30) + (rr_k %% 13) / 8" % n


r, c = 11, 19
xs = lane_data(r * c)
fam = "columns in lanes %d x %d" % (r, c)
for form, ref in (("columnsum", e_sum), ("columnmean", e_mean)):
    for j in range(c):
        add(fam, lane_setup(r * c) + "; rr_M = reshape(rr_x, %d, %d)" % (r, c),
            "rr_t = %s(rr_M); rr_v = rr_t[%d]" % (form, j + 1), ref(xs[j::c]))
r, c = 5, 23
xs = lane_data(r * c)
for first, step, v in ((4, 17, math.nan), (9, 29, math.inf), (12, 41, -math.inf), (2, 31, -0.0)):
    for k in range(first, r * c + 1, step):
        xs[k - 1] = v
special_setup = (lane_setup(r * c) + "; rr_x[4:17:%d] = nan; rr_x[9:29:%d] = inf; rr_x[12:41:%d] = -inf; "
                 "rr_x[2:31:%d] = -0; rr_M = reshape(rr_x, %d, %d)" % ((r * c,) * 4 + (r, c)))
fam = "columns in lanes %d x %d, NaN, infinities and -0" % (r, c)
for form, ref, skip in (("columnsum", e_sum, False), ("columnmean", e_mean, False),
                        ("columnsum[1]", e_sum, True), ("columnmean[1]", e_mean, True)):
    for j in range(c):
        line = xs[j::c]
        if skip:
            line = [v for v in line if not math.isnan(v)]
        add(fam, special_setup, "rr_t = %s(rr_M); rr_v = rr_t[%d]" % (form, j + 1), ref(line) if line else 0.0)

with open(OUT, "w") as out:
    out.write("// Written by tools/reduction_reference.py from exact arithmetic (fractions; mpmath at 300\n"
              "// bits for roots): family, setup, command, reference, ulps, relative tolerance, note.\n")
    for left in LEFT_OUT:
        out.write("// Left out: %s.\n" % left)
    for fam, setup, command, ref, ulps, rel, note in ROWS:
        out.write('{"%s", "%s", "%s", %s, %d, %r, "%s"},\n' % (
            fam, setup.replace('"', '\\"'), command.replace('"', '\\"'), num(ref), ulps, rel, note))
print("%d rows to %s" % (len(ROWS), OUT))
