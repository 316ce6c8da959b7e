#!/usr/bin/env python3
"""Writes src/kernels/elements/asin_coefficients.inc: the constants of the vector arcsine and
arccosine (src/kernels/elements/powlog_kernels.h), from mpmath (Debian python3-mpmath).

usage: tools/asin_coefficients.py > src/kernels/elements/asin_coefficients.inc

The kernels take asin z = z + z^3 P(z^2) for z <= 1/2, z = |x| or, beyond one half, the root of
(1 - |x|) / 2. P, of degree 12 in s = z^2 on [0, 1/4], is mpmath's Chebyshev fit of
(asin z - z) / z^3 at 60 digits, its coefficients rounded to doubles: its error, times s <= 1/4,
lies below 2^-57 of asin z. pi / 2 and pi, which the reductions add, are each the sum of two
doubles.
"""
import mpmath
from mpmath import mp, mpf

mp.prec = 200
TERMS = 13
END = mpf(1) / 4


def p(s):
    if s == 0:
        return mpf(1) / 6
    z = mpmath.sqrt(s)
    return (mpmath.asin(z) - z) / z ** 3


def parts(v):
    hi = float(v)
    return hi, float(v - mpf(hi))


def main():
    poly, err = mpmath.chebyfit(p, [mpf(0), END], TERMS, error=True)
    coefficients = [float(c) for c in reversed(poly)]
    print("// Written by tools/asin_coefficients.py (a Chebyshev fit with mpmath): run it again rather")
    print("// than editing. P from degree 0 up, its fit within %s of (asin z - z) / z^3." % mpmath.nstr(err, 3))
    print("constexpr double kAsinSeries[] = {")
    for k in range(0, TERMS, 3):
        print("    " + " ".join("%s," % c.hex() for c in coefficients[k:k + 3]))
    print("};")
    print("// pi / 2 and pi as high and low parts.")
    (h2, l2), (h1, l1) = parts(mpmath.pi / 2), parts(mpmath.pi)
    print("constexpr double kAsinHalfPiHi = %s, kAsinHalfPiLo = %s;" % (h2.hex(), l2.hex()))
    print("constexpr double kAsinPiHi = %s, kAsinPiLo = %s;" % (h1.hex(), l1.hex()))


if __name__ == "__main__":
    main()
