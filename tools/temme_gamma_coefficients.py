#!/usr/bin/env python3
"""Writes src/kernels/special/temme_gamma_coefficients.inc: the Taylor coefficients in eta of the
functions c_k(eta) of the uniform expansion of the incomplete gamma functions for large a,

    Q(a, x) = erfc(eta sqrt(a/2)) / 2 + exp(-a eta^2 / 2) / sqrt(2 pi a) * sum_k c_k(eta) a^-k,

where eta^2 / 2 = lambda - 1 - ln(lambda), lambda = x / a, eta of the sign of lambda - 1. The
coefficients are exact rationals from power-series arithmetic: lambda - 1 = mu(eta) by
reversion, c_0 = 1/mu - 1/eta, and c_k = c'_{k-1} / eta + g_k / mu with the constant g_k that
cancels the pole at eta = 0.

    python3 tools/temme_gamma_coefficients.py [ROWS COLUMNS]
"""
from fractions import Fraction as Fr
import sys
import pathlib

ROWS = int(sys.argv[1]) if len(sys.argv) > 1 else 12
COLS = int(sys.argv[2]) if len(sys.argv) > 2 else 30
N = COLS + 2 * ROWS + 8  # terms kept in every intermediate series


def mul(p, q):
    r = [Fr(0)] * N
    for i, a in enumerate(p):
        if a:
            for j in range(min(len(q), N - i)):
                r[i + j] += a * q[j]
    return r


def inverse(p):
    """1 / p for a series with p[0] != 0."""
    r = [Fr(0)] * N
    r[0] = 1 / p[0]
    for n in range(1, N):
        r[n] = -sum(p[k] * r[n - k] for k in range(1, n + 1) if k < len(p)) / p[0]
    return r


# mu = eta * s(eta); the defining equation mu - ln(1 + mu) = eta^2 / 2 in terms of s:
# sum_{j>=2} (-1)^j mu^j / j = eta^2 / 2, solved term by term for s.
s = [Fr(0)] * N
s[0] = Fr(1)
for n in range(1, N - 1):
    # coefficient of eta^(n+2) in sum (-1)^j (eta s)^j / j must vanish; s[n] enters linearly
    # through the j = 2 term as 2 s[0] s[n] / 2 = s[n].
    total = Fr(0)
    power = [Fr(1)] + [Fr(0)] * (N - 1)
    for j in range(1, n + 3):
        power = mul(power, s)
        if j >= 2 and n + 2 - j >= 0:
            total += Fr((-1) ** j, j) * power[n + 2 - j]
    s[n] = -total  # s[n] was 0 in the sum above; its true value cancels the rest
inv_s = inverse(s)  # eta / mu
# c_0 = 1/mu - 1/eta = (inv_s - 1) / eta
c = [[(inv_s[n + 1]) for n in range(N - 1)]]
for k in range(1, ROWS):
    prev = c[-1]
    deriv = [(n + 1) * prev[n + 1] for n in range(len(prev) - 1)]
    # c'_{k-1}/eta + g/mu = (deriv - deriv[0]) / eta + (deriv[0] + g * inv_s)/eta; regular iff
    # g = -deriv[0] (inv_s[0] = 1).
    g = -deriv[0]
    nxt = [deriv[n + 1] + g * inv_s[n + 1] for n in range(len(deriv) - 1)]
    c.append(nxt)

out = pathlib.Path(__file__).resolve().parent.parent / "src/kernels/special/temme_gamma_coefficients.inc"
with open(out, "w") as f:
    f.write("// Taylor coefficients in eta of c_k(eta) of the large-a expansion of the incomplete gamma\n")
    f.write("// functions, row k, column n; written by tools/temme_gamma_coefficients.py.\n")
    f.write(f"constexpr int kTemmeRows = {ROWS};\nconstexpr int kTemmeColumns = {COLS};\n")
    f.write("constexpr double kTemmeCoefficients[kTemmeRows][kTemmeColumns] = {\n")
    for k in range(ROWS):
        vals = ", ".join(repr(float(c[k][n])) for n in range(COLS))
        f.write(f"    {{{vals}}},\n")
    f.write("};\n")
print(f"wrote {out}: c_0 starts {[str(v) for v in c[0][:4]]}, c_1 {[str(v) for v in c[1][:3]]}")
