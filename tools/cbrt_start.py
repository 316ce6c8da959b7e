#!/usr/bin/env python3
"""Prints the quintic in m that starts the vector cube root (powlog::cbrt in
src/kernels/elements/powlog_kernels.h): a least-squares fit of m^(-1/3) on [1, 2] by Chebyshev
polynomials (mpmath's chebyfit), its coefficients from the highest power down, and the largest
error of the fit, which the kernel's one Newton step squares.

usage: tools/cbrt_start.py
"""
import mpmath

mpmath.mp.prec = 120
coeffs, err = mpmath.chebyfit(lambda m: m ** (-mpmath.mpf(1) / 3), [1, 2], 6, error=True)
print("coefficients:", ", ".join(repr(float(c)) for c in coeffs))
print("largest error: %.3g" % float(err))
