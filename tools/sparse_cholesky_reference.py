#!/usr/bin/env python3
"""Writes tests/scripts/sparse/cholesky_factor.vm: the sparse cholesky of the 2-D Poisson
matrix (five-point Laplacian) of g x g grids in the natural order, against SciPy's Cholesky
factor of the same matrix made dense.

    python3 tools/sparse_cholesky_reference.py          (needs python3-numpy, python3-scipy)

The Cholesky factor is unique, so every route to it (general and symmetric storage, after a
solve left its own factor, after lu left a Cholesky factor) must give SciPy's to rounding.
Each factor R is checked by the number of its entries that are not zero (sparsity), two sums
weighted by position, sum(R * v) and sum(R' * v) with v = (1:n)' / n, that tell a misplaced or
lost entry from a right one, a few single entries (to 1e-12), and R'R - P below 1e-13 everywhere. The
sums are shown to 11 digits: rounding moves them in the 15th.
"""
import pathlib
import numpy as np
from scipy.linalg import cholesky
from generated import peers_note

OUT = pathlib.Path(__file__).resolve().parent.parent / "tests/scripts/sparse/cholesky_factor.vm"


def poisson(g):
    n = g * g
    a = np.zeros((n, n))
    for i in range(n):
        a[i, i] = 4.0
        if (i + 1) % g != 0:
            a[i, i + 1] = a[i + 1, i] = -1.0
        if i + g < n:
            a[i, i + g] = a[i + g, i] = -1.0
    return a


def general(g):
    # As the bench makes it: a tridiagonal band cut at the grid's rows, then the far diagonals.
    return ("cf_g = %d; cf_t = band(cf_g^2, 1, 1); cf_t[\\] = 4; cf_t[\\, 1] = -1; cf_t[\\, -1] = -1; "
            "for cf_k = 1:cf_g - 1, cf_t[cf_k * cf_g, cf_k * cf_g + 1] = 0; cf_t[cf_k * cf_g + 1, cf_k * cf_g] = 0; end; "
            "cf_P = convert(cf_t, \"S\"); cf_P[\\, cf_g] = -1; cf_P[\\, -cf_g] = -1; cf_v = (1:cf_g^2)' / cf_g^2;" % g)


def symmetric(g):
    return ("cf_Y = symm(cf_g^2); for cf_i = 1:cf_g^2, cf_Y[cf_i, cf_i] = 4; end; "
            "for cf_i = 1:cf_g^2 - 1, if cf_i % cf_g != 0, cf_Y[cf_i, cf_i + 1] = -1; end; end; "
            "for cf_i = 1:cf_g^2 - cf_g, cf_Y[cf_i, cf_i + cf_g] = -1; end; cf_Y = convert(cf_Y, \"S\");")


def check(lines, r, matrix, expected):
    lines.append('>> sprintf("%%.11g %%.11g %%.17g", sum(%s * cf_v), sum(%s\' * cf_v), sparsity(%s))' % (r, r, r))
    lines.append("   " + expected["sums"])
    picks = ", ".join("%s[%d, %d]" % (r, i, j) for i, j in expected["at"])
    lines.append('>> sprintf("%s", %s)' % (" ".join(["%.12f"] * len(expected["at"])), picks))
    lines.append("   " + expected["picks"])
    lines.append(">> max(max(abs(convert(%s' * %s - %s, \"D\")))) < 1e-13" % (r, r, matrix))
    lines.append("    1")


def expected(g):
    n = g * g
    r = cholesky(poisson(g))  # upper, R'R = A
    v = np.arange(1, n + 1) / n
    nnz = np.count_nonzero(r)
    at = [(1, 1), (1, 2), (g, g + 1), (g + 1, 2 * g), (n - 1, n), (n, n)]
    return {
        "sums": "%.11g %.11g %.17g" % ((r @ v).sum(), (r.T @ v).sum(), 1 - nnz / (n * n)),
        "at": at,
        "picks": " ".join("%.12f" % r[i - 1, j - 1] for i, j in at),
    }


def main():
    lines = [
        "# Written by tools/sparse_cholesky_reference.py: cholesky of the 2-D Poisson matrix of g x g",
        "# points in the natural order, each route to the factor against SciPy's (the factor is unique).",
        peers_note("#", "scipy", "numpy"),
    ]
    for g in (12, 40):
        e = expected(g)
        lines.append("# g = %d: general storage, then after a solve has held a factor of its own." % g)
        lines.append(">> " + general(g))
        lines.append(">> cf_R = cholesky(cf_P);")
        check(lines, "cf_R", "cf_P", e)
        lines.append(">> cf_x = cf_P \\ cf_v; cf_R = cholesky(cf_P);")
        check(lines, "cf_R", "cf_P", e)
        lines.append("# Symmetric storage, which keeps the factor: cholesky again, and after lu.")
        lines.append(">> " + symmetric(g))
        lines.append(">> cf_R = cholesky(cf_Y);")
        check(lines, "cf_R", "cf_Y", e)
        lines.append(">> cf_R = cholesky(cf_Y);")
        check(lines, "cf_R", "cf_Y", e)
        lines.append(">> " + symmetric(g) + " cf_L = lu(cf_Y); cf_R = cholesky(cf_Y);")
        check(lines, "cf_R", "cf_Y", e)
    lines.append("# Not positive definite: the empty value, in either storage.")
    lines.append(">> cf_P[cf_g^2, cf_g^2] = -1; cholesky(cf_P)")
    lines.append("   []")
    lines.append(">> cf_Y[cf_g^2, cf_g^2] = 0.5; cholesky(cf_Y)")
    lines.append("   []")
    OUT.write_text("\n".join(lines) + "\n")
    print("wrote %s" % OUT)


main()
