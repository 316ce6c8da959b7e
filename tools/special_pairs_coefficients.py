#!/usr/bin/env python3
"""Writes src/kernels/numeric/special_pairs_coefficients.inc: the polynomials of the fast forms of
sici, fresnl, ellpk and ellpe (src/kernels/numeric/special_fast_pairs.cpp), each piece a
Chebyshev fit made with mpmath and rounded to doubles, as a polynomial in t = v - c (c the
piece's middle, v the piece's variable).

The forms:
- Si(x) = x S(x^2) and Ci(x) = gamma + ln x + x^2 C(x^2) for x <= 4; beyond, by the auxiliary
  functions f and g of Si(x) = pi/2 - f(x) cos x - g(x) sin x, Ci(x) = f(x) sin x - g(x) cos x:
  x f(x) and x^2 g(x) by pieces in x up to 64, then by one piece each in w = 1/x^2 on [0, 1/64^2].
- The Fresnel integrals S(x) = x^3 P(x^4), C(x) = x Q(x^4) for x <= 1; S and C themselves by
  pieces in x up to 2; beyond, by f and g of C(x) = 1/2 + f sin(pi x^2 / 2) - g cos(pi x^2 / 2),
  S(x) = 1/2 - f cos(pi x^2 / 2) - g sin(pi x^2 / 2): pi x f(x) and pi^2 x^3 g(x) by pieces in x up
  to 32, then by one piece each in w = 1/x^4 on [0, 1/32^4].
- Ai and Bi themselves by pieces of equal width from -20 to 2 (their error to the size of the waves
  where they pass through zero); from 2 to 100 Ai(x) exp(zeta) and Bi(x) exp(-zeta), zeta =
  2/3 x^(3/2), by pieces in x.
- With p the complementary parameter: K(1 - p) = PK(p) - ln(p) K(p)/pi and E(1 - p) = PE(p) -
  ln(p) p RE(p) with RE(p) = 2F1(1/2, 3/2; 2; p)/4, for p <= 1/4 (the logarithmic terms of the
  expansions about p = 0); K(1 - p) and E(1 - p) themselves by pieces in p from 1/4 to 1.
A piece is (its lower bound, its middle, the rounding error of its first coefficient, the
coefficients from degree 0 up).

usage: python3 tools/special_pairs_coefficients.py   (writes the file; a minute or so)
"""
import os
import mpmath as mp

mp.mp.dps = 50
ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "src", "kernels", "numeric", "special_pairs_coefficients.inc")

TERMS = 13
# A fit is taken as good when its error is below this share of the piece's least magnitude.
TOLERANCE = mp.mpf(2) ** -60


def d(v):
    """The double nearest v, written so that C++ reads the same double."""
    return repr(float(v))


def fit(f, a, b):
    """Coefficients from degree 0 up of the Chebyshev fit of f(c + t) on [a - c, b - c], c the
    middle of [a, b] as a double, with the fit's error."""
    c = mp.mpf(float((a + b) / 2))
    poly, err = mp.chebyfit(lambda t: f(c + t), [a - c, b - c], TERMS, error=True)
    return c, list(reversed(poly)), err


def least_magnitude(f, a, b):
    return min(abs(f(a + (b - a) * mp.mpf(k) / 32)) for k in range(33))


def pieces(f, a, b, geometric):
    """Pieces of [a, b] of f, halved (at the geometric mean where asked) until each fits."""
    out, todo = [], [(mp.mpf(a), mp.mpf(b))]
    while todo:
        lo, hi = todo.pop(0)
        c, coeffs, err = fit(f, lo, hi)
        if err < TOLERANCE * least_magnitude(f, lo, hi):
            out.append((lo, c, coeffs))
            continue
        m = mp.sqrt(lo * hi) if geometric and lo > 0 else (lo + hi) / 2
        m = mp.mpf(float(m))
        todo[:0] = [(lo, m), (m, hi)]
    return out


# ---- sine and cosine integrals ----

def si_small(u):
    if u == 0:
        return mp.mpf(1)
    x = mp.sqrt(u)
    return mp.si(x) / x


def ci_small(u):
    if u == 0:
        return mp.mpf(-1) / 4
    x = mp.sqrt(u)
    return (mp.ci(x) - mp.euler - mp.log(x)) / u


def sici_aux(x):
    s, c = mp.si(x) - mp.pi / 2, mp.ci(x)
    f = c * mp.sin(x) - s * mp.cos(x)
    g = -c * mp.cos(x) - s * mp.sin(x)
    return f, g


def sici_families():
    fams = {}
    fams["SiSmall"] = pieces(si_small, 0, 16, False)
    fams["CiSmall"] = pieces(ci_small, 0, 16, False)
    fams["SiciF"] = pieces(lambda x: x * sici_aux(x)[0], 4, 64, True)
    fams["SiciG"] = pieces(lambda x: x * x * sici_aux(x)[1], 4, 64, True)
    with mp.workdps(80):
        top = mp.mpf(1) / 64 ** 2
        fams["SiciFTail"] = pieces(lambda w: sici_aux(1 / mp.sqrt(w))[0] / mp.sqrt(w) if w > 0 else mp.mpf(1),
                                   0, top, False)
        fams["SiciGTail"] = pieces(lambda w: sici_aux(1 / mp.sqrt(w))[1] / w if w > 0 else mp.mpf(1), 0, top, False)
    return fams


# ---- Fresnel integrals ----

def fresnel_aux(x):
    theta = mp.pi * x * x / 2
    c, s = mp.fresnelc(x) - mp.mpf(1) / 2, mp.fresnels(x) - mp.mpf(1) / 2
    f = c * mp.sin(theta) - s * mp.cos(theta)
    g = -c * mp.cos(theta) - s * mp.sin(theta)
    return f, g


def fresnel_families():
    fams = {}
    fams["FresnelSSmall"] = pieces(lambda u: mp.fresnels(mp.root(u, 4)) / mp.root(u, 4) ** 3 if u > 0 else mp.pi / 6,
                                   0, 1, False)
    fams["FresnelCSmall"] = pieces(lambda u: mp.fresnelc(mp.root(u, 4)) / mp.root(u, 4) if u > 0 else mp.mpf(1),
                                   0, 1, False)
    fams["FresnelS"] = pieces(mp.fresnels, 1, 2, False)
    fams["FresnelC"] = pieces(mp.fresnelc, 1, 2, False)
    fams["FresnelF"] = pieces(lambda x: mp.pi * x * fresnel_aux(x)[0], 2, 32, True)
    fams["FresnelG"] = pieces(lambda x: mp.pi ** 2 * x ** 3 * fresnel_aux(x)[1], 2, 32, True)
    with mp.workdps(80):
        top = mp.mpf(1) / 32 ** 4
        fams["FresnelFTail"] = pieces(
            lambda w: mp.pi * mp.root(1 / w, 4) * fresnel_aux(mp.root(1 / w, 4))[0] if w > 0 else mp.mpf(1), 0, top,
            False)
        fams["FresnelGTail"] = pieces(
            lambda w: mp.pi ** 2 * mp.root(1 / w, 4) ** 3 * fresnel_aux(mp.root(1 / w, 4))[1] if w > 0 else mp.mpf(1),
            0, top, False)
    return fams


# ---- Airy functions ----

AIRY_LOW, AIRY_MIDDLE, AIRY_TOP = -20, 2, 100


def airy_envelope(x):
    """The size of the waves of Ai and Bi at x < 0, |x|^(-1/4)/sqrt(pi)."""
    return abs(x) ** mp.mpf(-0.25) / mp.sqrt(mp.pi) if x < -1 else mp.mpf(0)


def uniform_pieces(fs, a, b):
    """The fewest pieces of equal width of [a, b] on which each of fs fits, to the tolerance of its
    least magnitude or of the waves' size: (count, pieces of each f)."""
    for n in range(8, 400):
        out = [[] for _ in fs]
        for k in range(n):
            lo, hi = a + (b - a) * mp.mpf(k) / n, a + (b - a) * mp.mpf(k + 1) / n
            for i, f in enumerate(fs):
                c, coeffs, err = fit(f, lo, hi)
                size = max(least_magnitude(f, lo, hi), airy_envelope(hi))
                if not err < TOLERANCE * size:
                    break
                out[i].append((lo, c, coeffs))
            else:
                continue
            break
        else:
            return n, out
    raise ValueError("no uniform pieces")


def airy_families():
    fams = {}
    n, (ai, bi) = uniform_pieces([mp.airyai, mp.airybi], mp.mpf(AIRY_LOW), mp.mpf(AIRY_MIDDLE))
    fams["AiryAi"], fams["AiryBi"] = ai, bi
    zeta = lambda x: 2 * x * mp.sqrt(x) / 3
    fams["AiryAiScaled"] = pieces(lambda x: mp.airyai(x) * mp.exp(zeta(x)), AIRY_MIDDLE, AIRY_TOP, True)
    fams["AiryBiScaled"] = pieces(lambda x: mp.airybi(x) * mp.exp(-zeta(x)), AIRY_MIDDLE, AIRY_TOP, True)
    return fams


# ---- complete elliptic integrals ----

def elliptic_families():
    fams = {}
    def pk(p):
        if p == 0:
            return mp.log(4)
        return mp.ellipk(1 - p) + mp.log(p) * mp.ellipk(p) / mp.pi
    def pe(p):
        if p == 0:
            return mp.mpf(1)
        return mp.ellipe(1 - p) + mp.log(p) * p * mp.hyp2f1(0.5, 1.5, 2, p) / 4
    fams["EllpkLog"] = pieces(pk, 0, mp.mpf(1) / 4, False)
    fams["EllpkLogFactor"] = pieces(lambda p: mp.ellipk(p) / mp.pi, 0, mp.mpf(1) / 4, False)
    fams["Ellpk"] = pieces(lambda p: mp.ellipk(1 - p), mp.mpf(1) / 4, 1, False)
    fams["EllpeLog"] = pieces(pe, 0, mp.mpf(1) / 4, False)
    fams["EllpeLogFactor"] = pieces(lambda p: mp.hyp2f1(0.5, 1.5, 2, p) / 4, 0, mp.mpf(1) / 4, False)
    fams["Ellpe"] = pieces(lambda p: mp.ellipe(1 - p), mp.mpf(1) / 4, 1, False)
    return fams


def main():
    out = ["// Written by tools/special_pairs_coefficients.py (Chebyshev fits with mpmath): run it again",
           "// rather than editing. Coefficients from degree 0 up.", "",
           f"constexpr int kPairTerms = {TERMS};", "",
           "// A piece: its lower bound, its middle c, the rounding error of its first coefficient, and the",
           "// coefficients of the polynomial in t = v - c.",
           "struct PairPiece {",
           "  double lower, centre, lowOfFirst;",
           "  double c[kPairTerms];",
           "};", ""]
    fams = {}
    fams.update(sici_families())
    fams.update(fresnel_families())
    fams.update(elliptic_families())
    fams.update(airy_families())
    for name, ps in fams.items():
        if name in ("AiryAi", "AiryBi"):
            out.append(f"// {name}: pieces of equal width from {AIRY_LOW} to {AIRY_MIDDLE}.")
        else:
            out.append(f"// {name}: each piece from its lower bound up to the next one's.")
        out.append(f"constexpr PairPiece k{name}[{len(ps)}] = {{")
        for lo, c, coeffs in ps:
            low = d(coeffs[0] - mp.mpf(float(coeffs[0])))
            out.append(f"    {{{d(lo)}, {d(c)}, {low}, {{" + ", ".join(d(v) for v in coeffs) + "}},")
        out.append("};")
        out.append("")
    out.append(f"constexpr double kAiryLow = {AIRY_LOW}, kAiryMiddle = {AIRY_MIDDLE}, kAiryTop = {AIRY_TOP};")
    out.append(f"constexpr double kAiryPiecesPerUnit = {len(fams['AiryAi'])} / double(kAiryMiddle - kAiryLow);")
    out.append("")
    with open(OUT, "w") as f:
        f.write("\n".join(out))


if __name__ == "__main__":
    main()
