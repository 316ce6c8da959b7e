#!/usr/bin/env python3
"""Writes tests/scripts/elementary/square_rounding.vm: the element-wise square x .^ 2 of reals,
in every form a real takes (a dense row, with one exponent and with a row of them, a band, a
sparse matrix, one number through ^ and .^ with a literal and a held exponent), against the
correctly rounded square from mpmath (Debian python3-mpmath).

The bases are doubles in [1, 2) scaled by powers of two and signs, chosen where the C library's
pow(x, 2) differs from the correctly rounded square (it may miss by an ulp), with a few exact
cases, a square that overflows and zeros.

usage: tools/square_reference.py > tests/scripts/elementary/square_rounding.vm
"""
import math, random, struct
from mpmath import mp, mpf

mp.prec = 200
COUNT = 24


def rounded_square(x):
    """The square rounded to the nearest double, ties to even (mpmath's conversion)."""
    return float(mpf(x) * mpf(x))


def text(v):
    if math.isinf(v):
        return "1/0" if v > 0 else "-1/0"
    return repr(v)


rng = random.Random(2718)
bases = []
while len(bases) < COUNT:
    bits = 0x3FF0000000000000 | rng.getrandbits(52)
    x = struct.unpack("<d", struct.pack("<Q", bits))[0]
    x = math.ldexp(x, rng.randint(-40, 40)) * rng.choice((1, -1))
    if math.pow(x, 2) != rounded_square(x):
        bases.append(x)
bases += [3.0, -0.5, 1e200, 0.0]
squares = [rounded_square(x) for x in bases]
n = len(bases)
row = lambda vs: "[" + ", ".join(text(v) for v in vs) + "]"

print("""# Written by tools/square_reference.py: do not edit. The square of a real element, x .^ 2, is
# the correctly rounded square (mpmath's) in every form a real takes, and x ^ 2 of a number
# gives it too: each count below is of the elements that differ from it. The first %d bases are
# ones where the C library's pow misses the square by an ulp.""" % COUNT)
print(">> sq_x = %s;" % row(bases))
print(">> sq_w = %s;" % row(squares))
print(">> sum(sq_x .^ 2 != sq_w)\n    0")
print(">> sum(sq_x .^ (2 * ones(1, %d)) != sq_w)\n    0" % n)
print(">> sq_B = identity(%d); sq_B[\\] = sq_x; sum((sq_B .^ 2)[\\] != sq_w')\n    0" % n)
print(">> sq_S = convert(sq_B, \"S\"); _sparse(sq_S .^ 2)\n    1")
print(">> sum((sq_S .^ 2)[\\] != sq_w')\n    0")
print(">> sq_e = 2; sq_n = 0;")
print(">> for k = 1:%d, sq_n = sq_n + (sq_x[k] ^ 2 != sq_w[k]) + (sq_x[k] .^ 2 != sq_w[k]) + (sq_x[k] ^ sq_e != sq_w[k]); end; sq_n\n    0" % n)
