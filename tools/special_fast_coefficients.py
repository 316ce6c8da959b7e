#!/usr/bin/env python3
"""Writes src/kernels/numeric/special_fast_coefficients.inc: the polynomials of the fast forms of
erf, erfc and the Bessel functions J0, J1, Y0, Y1 (src/kernels/numeric/special_fast.cpp), each a
Chebyshev fit made with mpmath at 40 digits and rounded to doubles.

The forms, piece by piece:
- erf(x)/x as a polynomial in x^2 on [0, 1]; erfc(x) exp(x^2) as one in x - c on each half-unit
  piece of [0.25, 26.75] (c its middle).
- J0(x), J1(x)/x as polynomials in x^2 near 0; past that, pieces of the axis bounded by the
  extrema (split further where the fit would fall short), each a polynomial in t = x - z where z
  is the zero nearest the piece if x - z is exact there for every x of it (z/2 <= x <= 2z): the
  function is then t q(t), whose relative error near the zero is that of q. A piece with no such
  zero is a polynomial in x - c, c its middle.
- I0(x), I1(x)/x near 0 in x^2; the scaled e^-x I0(x), e^-x I1(x) and e^x K0(x), e^x K1(x) by
  pieces about their middles out to 30; K0 and K1 below 1 as K0(x) = -ln(x) I0(x) + R0(x^2),
  K1(x) = ln(x) I1(x) + 1/x + x R1(x^2), R0 and R1 entire.
- Y0 and Y1 near 0: Y0(x) = (2/pi) ln(x) J0(x) + S0(x^2), Y1(x) = (2/pi) (ln(x) J1(x) - 1/x) +
  x S1(x^2), S0 and S1 entire.
A zero is written as the pair (high, low) of doubles whose sum it is.

usage: python3 tools/special_fast_coefficients.py   (writes the file; a few seconds)
"""
import os
import mpmath as mp

mp.mp.dps = 40
ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "src", "kernels", "numeric", "special_fast_coefficients.inc")

ERF_TERMS = 16
BESSEL_TERMS = 16
# The fit is taken as good when its error is below this share of the piece's least magnitude.
TOLERANCE = mp.mpf(2) ** -62
BESSEL_ZERO_PIECES = 8


def d(v):
    """The double nearest v, written so that C++ reads the same double."""
    return repr(float(v))


def split(v):
    hi = float(v)
    return hi, float(v - mp.mpf(hi))


def fit(f, a, b, n):
    """Coefficients from degree 0 up of the Chebyshev fit of f on [a, b], and its error."""
    poly, err = mp.chebyfit(f, [a, b], n, error=True)
    return list(reversed(poly)), err


def least_magnitude(f, a, b):
    return min(abs(f(a + (b - a) * mp.mpf(k) / 16)) for k in range(17))


def erf_pieces():
    small = lambda u: mp.erf(mp.sqrt(u)) / mp.sqrt(u) if u > 0 else 2 / mp.sqrt(mp.pi)
    coeffs, _ = fit(small, 0, 1, ERF_TERMS)
    pieces = [(0.0, coeffs)]
    scaled = lambda x: mp.erfc(x) * mp.exp(x * x)
    for k in range(53):
        c = mp.mpf(0.5) + k * mp.mpf(0.5)
        coeffs, err = fit(lambda t: scaled(c + t), -0.25, 0.25, ERF_TERMS)
        assert err < TOLERANCE * scaled(c + 0.25), (float(c), err)
        pieces.append((float(c), coeffs))
    return pieces


def bessel_pieces(F, start, zeros, extrema):
    """Pieces of [start, extrema[-1]] of F: (lower bound, kind, shift, coefficients)."""
    # The bounds lie halfway between each zero and the extrema beside it: the piece about a zero
    # is t q(t), whose first term dominates there, the piece about an extremum a polynomial
    # about its middle, where the function is far from 0. Taken about the zero out to the
    # extrema, the terms would cancel to a third of their size.
    points = sorted([z for z in zeros if start < z < extrema[-1]] + [e for e in extrema if e > start])
    bounds = [start] + [(p + q) / 2 for p, q in zip(points[:-1], points[1:])] + [points[-1]]
    pieces = []
    todo = list(zip(bounds[:-1], bounds[1:]))
    while todo:
        a, b = todo.pop(0)
        near = [z for z in zeros if z / 2 <= a and b <= 2 * z and a - (b - a) / 4 <= z <= b + (b - a) / 4]
        z = min(near, key=lambda z: abs(z - (a + b) / 2)) if near else None
        if z is not None:
            q = lambda t: F(z + t) / t if t != 0 else mp.diff(F, z)
            coeffs, err = fit(q, a - z, b - z, BESSEL_TERMS)
            ok = err < TOLERANCE * least_magnitude(q, a - z, b - z)
            entry = (a, 1, z, coeffs)
        else:
            c = mp.mpf(float((a + b) / 2))
            coeffs, err = fit(lambda t: F(c + t), a - c, b - c, BESSEL_TERMS)
            ok = err < TOLERANCE * least_magnitude(F, a, b)
            entry = (a, 2, c, coeffs)
        if ok:
            pieces.append(entry)
        else:
            m = mp.sqrt(a * b) if a > 0 else b / 2
            todo[:0] = [(a, m), (m, b)]
    return pieces, bounds[-1]


def bessel_families():
    j0 = lambda x: mp.besselj(0, x)
    j1 = lambda x: mp.besselj(1, x)
    y0 = lambda x: mp.bessely(0, x)
    y1 = lambda x: mp.bessely(1, x)
    n = BESSEL_ZERO_PIECES
    fams = {}
    even0, _ = fit(lambda u: j0(mp.sqrt(u)), 0, mp.mpf(1.5) ** 2, BESSEL_TERMS)
    p, top = bessel_pieces(j0, mp.mpf(1.5), [mp.besseljzero(0, k) for k in range(1, n + 2)],
                           [mp.besseljzero(1, k) for k in range(1, n + 1)])
    fams["J0"] = ([(mp.mpf(0), 0, mp.mpf(0), even0)] + p, top)
    even1, _ = fit(lambda u: j1(mp.sqrt(u)) / mp.sqrt(u) if u > 0 else mp.mpf(0.5), 0, 4, BESSEL_TERMS)
    p, top = bessel_pieces(j1, mp.mpf(2), [mp.besseljzero(1, k) for k in range(1, n + 2)],
                           [mp.besseljzero(1, k, derivative=1) for k in range(1, n + 2)])
    fams["J1"] = ([(mp.mpf(0), 0, mp.mpf(0), even1)] + p, top)
    p, top = bessel_pieces(y0, mp.mpf(0.5), [mp.besselyzero(0, k) for k in range(1, n + 2)],
                           [mp.besselyzero(1, k) for k in range(1, n + 1)])
    fams["Y0"] = (p, top)
    p, top = bessel_pieces(y1, mp.mpf(1), [mp.besselyzero(1, k) for k in range(1, n + 2)],
                           [mp.besselyzero(1, k, derivative=1) for k in range(1, n + 1)])
    fams["Y1"] = (p, top)
    return fams


def log_parts():
    two_pi = 2 / mp.pi
    def s0(u):
        if u == 0:
            return two_pi * (mp.euler - mp.log(2))
        x = mp.sqrt(u)
        return mp.bessely(0, x) - two_pi * mp.log(x) * mp.besselj(0, x)
    def s1(u):
        if u == 0:
            return two_pi * (mp.euler - mp.log(2)) / 2 - 1 / (2 * mp.pi)
        x = mp.sqrt(u)
        return (mp.bessely(1, x) - two_pi * (mp.log(x) * mp.besselj(1, x) - 1 / x)) / x
    c0, e0 = fit(s0, 0, mp.mpf(0.25), BESSEL_TERMS)
    c1, e1 = fit(s1, 0, mp.mpf(1), BESSEL_TERMS)
    assert e0 < TOLERANCE * least_magnitude(s0, 0, mp.mpf(0.25))
    assert e1 < TOLERANCE * least_magnitude(s1, 0, 1)
    return c0, c1


def modified_families():
    """I0, I1 near 0 in x^2; e^-x I0, e^-x I1 on [0, 30] and e^x K0, e^x K1 on [1, 30] by pieces
    about their middles; K0, K1 below 1 by the logarithmic term and an entire rest."""
    i0 = lambda x: mp.besseli(0, x)
    i1 = lambda x: mp.besseli(1, x)
    fams = {}
    small0, e0 = fit(lambda u: i0(mp.sqrt(u)), 0, 4, BESSEL_TERMS)
    small1, e1 = fit(lambda u: i1(mp.sqrt(u)) / mp.sqrt(u) if u > 0 else mp.mpf(0.5), 0, 4, BESSEL_TERMS)
    assert e0 < TOLERANCE and e1 < TOLERANCE * mp.mpf(0.5)
    grid = [mp.mpf(k) for k in range(2, 31, 2)]
    fams["I0Scaled"] = bessel_pieces(lambda x: mp.exp(-x) * i0(x), mp.mpf(0), [], grid)
    # e^-x I1(x) falls to 0 at 0: its pieces start at 2, where x P(x^2) e^-x takes over.
    fams["I1Scaled"] = bessel_pieces(lambda x: mp.exp(-x) * i1(x), mp.mpf(2), [], grid)
    grid = [mp.mpf(k) for k in [2, 3, 4, 6] + list(range(8, 31, 2))]
    fams["K0Scaled"] = bessel_pieces(lambda x: mp.exp(x) * mp.besselk(0, x), mp.mpf(1), [], grid)
    fams["K1Scaled"] = bessel_pieces(lambda x: mp.exp(x) * mp.besselk(1, x), mp.mpf(1), [], grid)
    def s0(u):
        if u == 0:
            return mp.log(2) - mp.euler
        x = mp.sqrt(u)
        return mp.besselk(0, x) + mp.log(x) * i0(x)
    def s1(u):
        if u == 0:
            return (mp.euler - mp.log(2)) / 2 - mp.mpf(1) / 4
        x = mp.sqrt(u)
        return (mp.besselk(1, x) - mp.log(x) * i1(x) - 1 / x) / x
    r0, f0 = fit(s0, 0, 1, BESSEL_TERMS)
    r1, f1 = fit(s1, 0, 1, BESSEL_TERMS)
    assert f0 < TOLERANCE * least_magnitude(s0, 0, 1) and f1 < TOLERANCE * least_magnitude(s1, 0, 1)
    return small0, small1, fams, r0, r1


def low_of_first(coeffs):
    return d(coeffs[0] - mp.mpf(float(coeffs[0])))


def row(coeffs):
    return "{" + ", ".join(d(c) for c in coeffs) + "}"


def main():
    out = ["// Written by tools/special_fast_coefficients.py (Chebyshev fits with mpmath): run it again",
           "// rather than editing. Coefficients from degree 0 up.", ""]
    out.append(f"constexpr int kErfTerms = {ERF_TERMS};")
    out.append(f"constexpr int kBesselTerms = {BESSEL_TERMS};")
    out.append("")
    out.append("// A piece of erf or erfc: its middle (0 for the first), the rounding error of its first")
    out.append("// coefficient and its coefficients.")
    out.append("struct ErfPiece {")
    out.append("  double centre, lowOfFirst;")
    out.append("  double c[kErfTerms];")
    out.append("};")
    out.append("// A piece of a Bessel function: its lower bound, its form (0: in x^2; 1: t q(t), t = x - z;")
    out.append("// 2: in x - c), the point z or c as a pair of doubles, the rounding error of the first")
    out.append("// coefficient and the coefficients.")
    out.append("struct BesselPiece {")
    out.append("  double lower;")
    out.append("  int form;")
    out.append("  double shiftHigh, shiftLow, lowOfFirst;")
    out.append("  double c[kBesselTerms];")
    out.append("};")
    out.append("")
    pieces = erf_pieces()
    out.append("// erf(x)/x in x^2 on [0, 1], then erfc(x) exp(x^2) in x - c on [c - 1/4, c + 1/4].")
    out.append(f"constexpr ErfPiece kErfPieces[{len(pieces)}] = {{")
    for c, coeffs in pieces:
        out.append(f"    {{{d(c)}, {d(coeffs[0] - mp.mpf(float(coeffs[0])))}, {row(coeffs)}}},")
    out.append("};")
    out.append("")
    for name, (pieces, top) in bessel_families().items():
        out.append(f"// {name}: each piece from its lower bound up to the next one's, or to the last bound.")
        out.append(f"constexpr double k{name}Top = {d(top)};")
        out.append(f"constexpr BesselPiece k{name}Pieces[{len(pieces)}] = {{")
        for a, kind, shift, coeffs in pieces:
            hi, lo = split(shift) if kind == 1 else (float(shift), 0.0)
            out.append(f"    {{{d(a)}, {kind}, {repr(hi)}, {repr(lo)}, {low_of_first(coeffs)}, {row(coeffs)}}},")
        out.append("};")
        out.append("")
    c0, c1 = log_parts()
    out.append("// Y0(x) - (2/pi) ln(x) J0(x) in x^2 on [0, 1/4]; (Y1(x) - (2/pi) (ln(x) J1(x) - 1/x)) / x in x^2 on [0, 1].")
    out.append(f"constexpr double kY0LogRest[{len(c0)}] = {row(c0)};")
    out.append(f"constexpr double kY1LogRest[{len(c1)}] = {row(c1)};")
    small0, small1, fams, r0, r1 = modified_families()
    out.append("")
    out.append("// I0(x) and I1(x)/x in x^2 on [0, 4]; K0(x) + ln(x) I0(x) and (K1(x) - ln(x) I1(x) - 1/x) / x in x^2")
    out.append("// on [0, 1].")
    out.append(f"constexpr double kI0Small[{len(small0)}] = {row(small0)};")
    out.append(f"constexpr double kI1Small[{len(small1)}] = {row(small1)};")
    out.append(f"constexpr double kK0LogRest[{len(r0)}] = {row(r0)};")
    out.append(f"constexpr double kK1LogRest[{len(r1)}] = {row(r1)};")
    out.append("")
    for name, (pieces, top) in fams.items():
        out.append(f"// {name}: each piece from its lower bound up to the next one's, or to the last bound.")
        out.append(f"constexpr double k{name}Top = {d(top)};")
        out.append(f"constexpr BesselPiece k{name}Pieces[{len(pieces)}] = {{")
        for a, kind, shift, coeffs in pieces:
            out.append(f"    {{{d(a)}, {kind}, {repr(float(shift))}, 0.0, {low_of_first(coeffs)}, {row(coeffs)}}},")
        out.append("};")
        out.append("")
    with open(OUT, "w") as f:
        f.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
