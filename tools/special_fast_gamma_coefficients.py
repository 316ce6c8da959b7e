#!/usr/bin/env python3
"""Writes src/kernels/numeric/special_fast_gamma_coefficients.inc: the polynomials of the fast
forms of the gamma family (src/kernels/numeric/special_fast_gamma.cpp), each a Chebyshev fit made
with mpmath at 40 digits, turned into powers of its variable and rounded to doubles.

- 1/Γ(1 + t) = 1 + t s(t) on [0, 1]: s, an entire function (1/Γ is entire), from t^0 up.

usage: python3 tools/special_fast_gamma_coefficients.py   (writes the file; a second or two)
"""
import os
import mpmath as mp

mp.mp.dps = 40
ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "src", "kernels", "numeric", "special_fast_gamma_coefficients.inc")

RGAMMA_TERMS = 17
# The fit must be closer than this to the function: well below the last bit of a double.
TOLERANCE = mp.mpf(2) ** -60


def d(v):
    """The double nearest v, written so that C++ reads the same double."""
    return repr(float(v))


def fit(f, a, b, n):
    """Coefficients from degree 0 up of the Chebyshev fit of f on [a, b], and its error."""
    poly, err = mp.chebyfit(f, [a, b], n, error=True)
    return list(reversed(poly)), err


def rgamma_series():
    s = lambda t: (mp.rgamma(1 + t) - 1) / t if t != 0 else mp.euler
    coeffs, err = fit(s, 0, 1, RGAMMA_TERMS)
    assert err < TOLERANCE, err
    return coeffs


def array(name, values):
    body = ",\n    ".join(", ".join(d(v) for v in values[k:k + 3]) for k in range(0, len(values), 3))
    return f"constexpr double {name}[{len(values)}] = {{\n    {body}}};\n"


def main():
    out = ["// Written by tools/special_fast_gamma_coefficients.py: do not edit.\n",
           "// 1/Γ(1 + t) = 1 + t s(t) for 0 <= t <= 1: s from t^0 up.\n",
           array("kRecGammaNearOne", rgamma_series())]
    with open(OUT, "w", encoding="utf-8") as f:
        f.write("".join(out))


if __name__ == "__main__":
    main()
