#!/usr/bin/env python3
"""Writes src/kernels/elements/atan_coefficients.inc: the constants of the vector arctangent
(src/kernels/elements/powlog_kernels.h), from mpmath (Debian python3-mpmath).

usage: tools/atan_coefficients.py > src/kernels/elements/atan_coefficients.inc

The kernel reduces |x| to t, |t| <= 7/16, and takes atan t = t - t^3 Q(t^2). Q, of degree 11 in
z = t^2 on [0, (7/16)^2], is mpmath's Chebyshev fit of (t - atan t) / t^3 at 60 digits, its
coefficients rounded to doubles: its error, times z <= 0.19, lies below 2^-60 of atan t. The
reduction adds atan c for c = 1/2, 1, 3/2 and infinity, each the sum of two doubles, and
atan2 left of the axis pi - atan c.
"""
import mpmath
from mpmath import mp, mpf

mp.prec = 200
TERMS = 12
END = (mpf(7) / 16) ** 2


def q(z):
    if z == 0:
        return mpf(1) / 3
    t = mpmath.sqrt(z)
    return (t - mpmath.atan(t)) / t ** 3


def parts(v):
    hi = float(v)
    return hi, float(v - mpf(hi))


def main():
    poly, err = mpmath.chebyfit(q, [mpf(0), END], TERMS, error=True)
    coefficients = [float(c) for c in reversed(poly)]
    print("// Written by tools/atan_coefficients.py (a Chebyshev fit with mpmath): run it again rather")
    print("// than editing. Q from degree 0 up, its fit within %s of (t - atan t) / t^3." % mpmath.nstr(err, 3))
    print("constexpr double kAtanSeries[] = {")
    for k in range(0, TERMS, 3):
        print("    " + " ".join("%s," % c.hex() for c in coefficients[k:k + 3]))
    print("};")
    print("// atan c as high and low parts for c = 0, 1/2, 1, 3/2 and infinity; then pi - atan c, the")
    print("// angles of atan2 left of the axis.")
    values = [mpf(0), mpmath.atan(mpf(1) / 2), mpmath.atan(1), mpmath.atan(mpf(3) / 2), mpmath.pi / 2]
    values += [mpmath.pi - v for v in values]
    his, los = zip(*(parts(v) for v in values))
    print("constexpr double kAtanHi[] = {%s};" % ", ".join(h.hex() for h in his))
    print("constexpr double kAtanLo[] = {%s};" % ", ".join(l.hex() for l in los))


if __name__ == "__main__":
    main()
