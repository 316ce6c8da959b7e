#!/usr/bin/env python3
"""Writes src/kernels/numeric/special_fast_gamma_coefficients.inc: the polynomials of the fast
forms of the gamma family (src/kernels/numeric/special_fast_gamma.cpp), each a Chebyshev fit made
with mpmath at 40 digits, turned into powers of its variable and rounded to doubles.

- 1/Γ(1 + t) = 1 + t s(t) on [0, 1]: s, an entire function (1/Γ is entire), from t^0 up.
- ζ(x) - 1 = 1/u + h(u) with u = x - 1 on [0, 1]: h, entire (ζ's only pole is at 1).
- ζ(x) - 1 on [2, 64) in pieces, quarter units to 3, halves to 5, then whole units, each as
  c0 + d q(d) about the piece's middle c (d = x - c): c0 as the pair of doubles whose sum it is,
  so that the sum is rounded once near c0.
- ψ(x) on (0, 64) in pieces: ψ(1 + x) about the middles of (0, 0.5) and [0.5, 1), from which the
  form takes 1/x; t q(t) on [1, 1.5) and [1.5, 2) with t = x - x0, x0 the root 1.4616...
  (written as a pair of doubles), q(t) = c0 + t r(t); then one piece per unit as for ζ.
- ndtri(p) for p <= 1/2 (the upper half by symmetry, 1 - p being exact there): pieces in p over
  [2^k, 1.5 2^k) and [1.5 2^k, 2^(k+1)) from 2^-12 to 1/2, the last as t q(t) with t = p - 1/2
  about the zero; below 2^-12 pieces in L = -ln(p) over the same bounds from 8 to 1024 (L = 745
  at the least subnormal), where the rounding of L moves the result by less than half its own.
  The others about their middles as for ζ.
- spence(x) = Li2(1 - x) on [2^-20, 64) in pieces over [2^k, 1.5 2^k) and [1.5 2^k, 2^(k+1)):
  t q(t) with t = x - 1 on the four from 1/2 to 2 (the zero at 1), q(t) = c0 + t r(t); the others
  about their middles as for ζ.
Each fit is checked at 64 points of its piece against the function, in units of its least
magnitude there (or, for ψ(1 + x) below 1, against 1/x, which the form adds).

usage: python3 tools/special_fast_gamma_coefficients.py   (writes the file; about a minute)
"""
import os
import mpmath as mp
# The doubles written, the fits and their split first terms as the other fast forms have them.
from special_fast_coefficients import ROOT, d, fit, split

mp.mp.dps = 40
OUT = os.path.join(ROOT, "src", "kernels", "numeric", "special_fast_gamma_coefficients.inc")

RGAMMA_TERMS = 17
ZETA_POLE_TERMS = 15
ZETA_TERMS = 18
ZETA_TOP = 64
# Quarter units up to 3 and halves up to 5, where the pole at 1 is near enough to slow the fits.
ZETA_BOUNDS = ([2 + mp.mpf(k) / 4 for k in range(4)] + [3 + mp.mpf(k) / 2 for k in range(4)] +
               [mp.mpf(k) for k in range(5, ZETA_TOP + 1)])
# The fit must be closer than this to the function: well below the last bit of a double.
TOLERANCE = mp.mpf(2) ** -60


def rgamma_series():
    s = lambda t: (mp.rgamma(1 + t) - 1) / t if t != 0 else mp.euler
    coeffs, err = fit(s, 0, 1, RGAMMA_TERMS)
    assert err < TOLERANCE, err
    return coeffs


def checked(f, coeffs, a, b, scale):
    """The fit's largest error at 64 points of [a, b], in units of scale; fails past TOLERANCE."""
    worst = max(abs(f(t) - mp.polyval(list(reversed(coeffs)), t))
                for t in (a + (b - a) * mp.mpf(k) / 63 for k in range(64)))
    assert worst < TOLERANCE * scale, (float(a), float(b), worst)
    return coeffs


def zeta_pole_series():
    h = lambda u: mp.zeta(1 + u) - 1 - 1 / u if u != 0 else mp.euler - 1
    coeffs, err = fit(h, 0, 1, ZETA_POLE_TERMS)
    assert err < TOLERANCE, err
    return coeffs


def zeta_pieces():
    bounds = ZETA_BOUNDS
    pieces = []
    for lo, hi in zip(bounds[:-1], bounds[1:]):
        c = (lo + hi) / 2
        zc = mp.zeta(c) - 1
        w = (hi - lo) / 2
        q = lambda t: (mp.zeta(c + t) - 1 - zc) / t if t != 0 else mp.zeta(c, derivative=1)
        coeffs = fit(q, -w, w, ZETA_TERMS - 1)[0]
        checked(lambda t: mp.zeta(c + t) - 1 - zc, [0] + coeffs, -w, w, mp.zeta(hi) - 1)
        pieces.append((float(c), *split(zc), coeffs))
    return pieces


PSI_TERMS = 20
PSI_TOP = 64


def psi_pieces():
    """(centre high, centre low, is a root, first, low of first, r) for each piece."""
    x0 = mp.findroot(mp.digamma, mp.mpf("1.4616321449683622"))
    pieces = []
    for lo, hi in ((0, 0.5), (0.5, 1)):
        c = mp.mpf(lo + hi) / 2
        g = lambda t: mp.digamma(1 + c + t)
        f0 = g(0)
        r = lambda t: (g(t) - f0) / t if t != 0 else mp.psi(1, 1 + c)
        coeffs = fit(r, lo - c, hi - c, PSI_TERMS - 1)[0]
        checked(lambda t: (g(t) - f0), [0] + coeffs, lo - c, hi - c, 1 / mp.mpf(hi))
        pieces.append((float(c), 0.0, 0, *split(f0), coeffs))
    xh, xl = split(x0)
    d1 = mp.psi(1, x0)
    for lo, hi in ((1, 1.5), (1.5, 2)):
        q = lambda t: mp.digamma(x0 + t) / t if t != 0 else d1
        r = lambda t: (q(t) - d1) / t if t != 0 else mp.psi(2, x0) / 2
        coeffs = fit(r, lo - x0, hi - x0, PSI_TERMS - 1)[0]
        checked(lambda t: q(t) - d1, [0] + coeffs, lo - x0, hi - x0, min(abs(q(lo - x0)), abs(q(hi - x0))))
        pieces.append((xh, xl, 1, *split(d1), coeffs))
    for k in range(2, PSI_TOP):
        c = mp.mpf(k) + mp.mpf(0.5)
        f0 = mp.digamma(c)
        r = lambda t: (mp.digamma(c + t) - f0) / t if t != 0 else mp.psi(1, c)
        coeffs = fit(r, -0.5, 0.5, PSI_TERMS - 1)[0]
        checked(lambda t: mp.digamma(c + t) - f0, [0] + coeffs, -0.5, 0.5, mp.digamma(k))
        pieces.append((float(c), 0.0, 0, *split(f0), coeffs))
    return pieces


NDTRI_TERMS = 19
NDTRI_P_OCTAVES = 11   # the pieces in p reach down to 2^-(NDTRI_P_OCTAVES + 1)
NDTRI_L_FIRST = 3      # the pieces in L start at 2^NDTRI_L_FIRST (below 2^-12 in p)


def ndtri(p):
    if p > mp.mpf(1e-10):
        return -mp.sqrt(2) * mp.erfinv(1 - 2 * p)
    # Newton's steps on ln Φ(x) = ln p, nearly straight in the tail, from its leading term.
    x, lp = -mp.sqrt(-2 * mp.log(p)), mp.log(p)
    for _ in range(60):
        cdf = mp.ncdf(x)
        step = (mp.log(cdf) - lp) * cdf / mp.npdf(x)
        x -= step
        if abs(step) < abs(x) * mp.mpf(10) ** (-mp.mp.dps + 5):
            return x
    raise ArithmeticError(p)


def centred_pieces(X, octaves, terms, root=None, root_span=(0, 0), first=None, r_at_root=None):
    """Pieces of X over [2^k, 1.5 2^k) and [1.5 2^k, 2^(k+1)) for k in octaves: (centre, is a root,
    first, low of first, r). Those whose lower bound lies in root_span, about the zero of X at
    root, are t q(t) with t = x - root, q(t) = first + t r(t) and r(0) = r_at_root; the others are
    about their middles."""
    pieces = []
    for k in octaves:
        a = mp.mpf(2) ** k
        for lo, hi in ((a, mp.mpf(1.5) * a), (mp.mpf(1.5) * a, 2 * a)):
            if root is not None and root_span[0] <= lo < root_span[1]:
                q = lambda t: X(root + t) / t if t != 0 else first
                r = lambda t: (q(t) - first) / t if t != 0 else r_at_root
                coeffs = fit(r, lo - root, hi - root, terms - 1)[0]
                checked(lambda t: q(t) - first, [0] + coeffs, lo - root, hi - root,
                        min(abs(q(lo - root)), abs(q(hi - root))))
                pieces.append((float(root), 1, *split(first), coeffs))
                continue
            c = (lo + hi) / 2
            w = (hi - lo) / 2
            f0 = X(c)
            r = lambda t: (X(c + t) - f0) / t
            coeffs = fit(r, -w, w, terms - 1)[0]
            checked(lambda t: X(c + t) - f0, [0] + coeffs, -w, w, min(abs(X(lo)), abs(X(hi))))
            pieces.append((float(c), 0, *split(f0), coeffs))
    return pieces


SPENCE_TERMS = 19
SPENCE_OCTAVES = range(-20, 6)


def spence_pieces():
    # spence(1 + t) = Li2(-t) = -t + t^2/4 - t^3/9 + ...: q(0) = -1, r(0) = 1/4.
    return centred_pieces(lambda x: mp.polylog(2, 1 - x), SPENCE_OCTAVES, SPENCE_TERMS, 1, (0.5, 2), mp.mpf(-1),
                          mp.mpf(1) / 4)


def array(name, values):
    body = ",\n    ".join(", ".join(d(v) for v in values[k:k + 3]) for k in range(0, len(values), 3))
    return f"constexpr double {name}[{len(values)}] = {{\n    {body}}};\n"


def piece_table(type_name, name, pieces):
    """The C++ table of pieces: each its fields (an int as it is, a number as its double) and then
    its coefficients."""
    rows = "".join("    {" + ", ".join(str(v) if isinstance(v, int) else d(v) for v in p[:-1]) + ",\n     {" +
                   ", ".join(d(v) for v in p[-1]) + "}},\n" for p in pieces)
    return f"constexpr {type_name} {name}[{len(pieces)}] = {{\n{rows}}};\n"


def main():
    out = ["// Written by tools/special_fast_gamma_coefficients.py: do not edit.\n",
           "// 1/Γ(1 + t) = 1 + t s(t) for 0 <= t <= 1: s from t^0 up.\n",
           array("kRecGammaNearOne", rgamma_series()),
           "// ζ(1 + u) - 1 - 1/u for 0 <= u <= 1, from u^0 up.\n",
           array("kZetaNearPole", zeta_pole_series())]
    pieces = zeta_pieces()
    out.append(f"constexpr int kZetaTerms = {ZETA_TERMS - 1};\n")
    out.append(f"constexpr double kZetaTop = {ZETA_TOP}.0;\n")
    out.append("// ζ(x) - 1 = first + (lowOfFirst + d q(d)), d = x - centre; q from d^0 up.\n")
    out.append("struct ZetaPiece {\n  double centre, first, lowOfFirst, q[kZetaTerms];\n};\n")
    out.append(piece_table("ZetaPiece", "kZetaPieces", pieces))
    out.append(f"constexpr int kNdtriTerms = {NDTRI_TERMS - 1};\n")
    out.append(f"constexpr int kNdtriOctavesOfP = {NDTRI_P_OCTAVES};\n")
    out.append(f"constexpr int kNdtriFirstOctaveOfL = {NDTRI_L_FIRST};\n")
    out.append("// ndtri(p) (in p) or ndtri(exp(-L)) (in L) = factor (first + (lowOfFirst + t r(t))), t the variable\n"
               "// less the centre, factor t where root is 1 (the zero at p = 1/2), else 1; r from t^0 up, the\n"
               "// pieces from the lowest up.\n")
    out.append("struct NdtriPiece {\n  double centre;\n  int root;\n  double first, lowOfFirst, r[kNdtriTerms];\n};\n")
    # ndtri is odd about 1/2: q(0) = √(2π), r(0) = 0.
    in_p = centred_pieces(ndtri, range(-1 - NDTRI_P_OCTAVES, -1), NDTRI_TERMS, mp.mpf(0.5), (0.375, 0.5),
                          mp.sqrt(2 * mp.pi), 0)
    in_l = centred_pieces(lambda L: ndtri(mp.exp(-L)), range(NDTRI_L_FIRST, 10), NDTRI_TERMS)
    out.append(piece_table("NdtriPiece", "kNdtriPiecesInP", in_p) + piece_table("NdtriPiece", "kNdtriPiecesInL", in_l))
    pieces = spence_pieces()
    out.append(f"constexpr int kSpenceTerms = {SPENCE_TERMS - 1};\n")
    out.append(f"constexpr int kSpenceFirstOctave = {SPENCE_OCTAVES[0]};\n")
    out.append(f"constexpr double kSpenceTop = {d(mp.mpf(2) ** SPENCE_OCTAVES[-1] * 2)};\n")
    out.append("// spence = factor (first + (lowOfFirst + t r(t))), t = x - centre, factor t where root is 1,\n"
               "// else 1; r from t^0 up; the pieces from the lowest up.\n")
    out.append("struct SpencePiece {\n  double centre;\n  int root;\n  double first, lowOfFirst, r[kSpenceTerms];\n};\n")
    out.append(piece_table("SpencePiece", "kSpencePieces", pieces))
    pieces = psi_pieces()
    out.append(f"constexpr int kPsiTerms = {PSI_TERMS - 1};\n")
    out.append(f"constexpr double kPsiTop = {PSI_TOP}.0;\n")
    out.append("// ψ (below 1: ψ(1 + x)) = factor (first + (lowOfFirst + t r(t))), t = x - centre (the\n"
               "// centre a pair of doubles), factor t where root is 1, else 1; r from t^0 up.\n")
    out.append("struct PsiPiece {\n  double centre, centreLow;\n  int root;\n  double first, lowOfFirst, r[kPsiTerms];\n};\n")
    out.append(piece_table("PsiPiece", "kPsiPieces", pieces))
    with open(OUT, "w", encoding="utf-8") as f:
        f.write("".join(out))


if __name__ == "__main__":
    main()
