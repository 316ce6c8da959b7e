#!/usr/bin/env python3
"""Writes tests/unit/singular_reference_rows.inc: det, cond and rank of singular and regular matrices,
each matrix made as every kind that can hold it (real, integer, triangular, symmetric, band,
sparse, complex), and the eigenvalues of the symmetric ones and of constant blocks (which
ones(m, n) stores as an even-spaced value), with the values NumPy gives.

    python3 tools/singular_reference.py          (needs python3-numpy)

NumPy's det is 0 once the LU factorization meets a zero pivot and its cond is +inf for a
singular matrix (it turns the NaN of an inverse that does not exist into inf). Rows whose
NumPy value is rounding noise (a determinant below 1e-12 that is not 0, a finite condition
number above 1e12) say nothing about either program and are left out; the rest are compared
exactly when the value is 0 or inf, else to 1e-11 relative. An eigenvalue that is rounding noise
(below 1e-12) is asked to be below 1e-12 in magnitude.
"""
import pathlib
import numpy as np
from generated import peers_note

OUT = pathlib.Path(__file__).resolve().parent.parent / "tests/unit/singular_reference_rows.inc"

# name, rows (real or complex entries)
MATRICES = [
    ("nilpotent 2", [[0, 1], [0, 0]]),
    ("zero 3", [[0, 0, 0], [0, 0, 0], [0, 0, 0]]),
    ("shift 3", [[0, 1, 0], [0, 0, 1], [0, 0, 0]]),
    ("zero first row", [[0, 0], [1, 1]]),
    ("rank one", [[1, 2], [2, 4]]),
    ("ones 3", [[1, 1, 1], [1, 1, 1], [1, 1, 1]]),
    ("zero first pivot", [[0, 0, 0], [0, 1, 0], [0, 0, 2]]),
    ("singular lower", [[1, 0, 0], [2, 0, 0], [0, 4, 5]]),
    ("zero row 4", [[1, 2, 3, 4], [0, 0, 0, 0], [5, 6, 7, 8], [9, 1, 2, 3]]),
    ("zero column 4", [[1, 0, 3, 4], [2, 0, 7, 8], [5, 0, 7, 1], [9, 0, 2, 3]]),
    ("tridiagonal", [[2, -1, 0], [-1, 2, -1], [0, -1, 2]]),
    ("regular 2", [[4, 7], [2, 6]]),
    ("regular 3", [[1, 2, 3], [4, 5, 6], [7, 8, 10]]),
    ("upper regular", [[2, 5, 7], [0, 3, 1], [0, 0, 4]]),
    ("complex nilpotent", [[0, 1j], [0, 0]]),
    ("complex equal rows", [[1j, 1], [1j, 1]]),
    ("complex zero first row", [[0, 0], [1j, 1]]),
    ("complex regular", [[1 + 1j, 2], [3, 4 - 1j]]),
]


def num(v):
    if np.isinf(v):
        return "HUGE_VAL" if v > 0 else "-HUGE_VAL"
    return repr(float(v))


def entry(v):
    if isinstance(v, complex):
        if v.real == 0:
            return "%gi" % v.imag
        return "(%g%+gi)" % (v.real, v.imag)
    return "%g" % v


def literal(m):
    return "[" + "; ".join(", ".join(entry(v) for v in row) for row in m) + "]"


def stores(m, cond=lambda i, j: True):
    return "".join(" sg_A[%d, %d] = %s;" % (i + 1, j + 1, entry(v))
                   for i, row in enumerate(m) for j, v in enumerate(row) if v != 0 and cond(i, j))


def makers(m):
    """(kind, command) for each kind that holds the matrix."""
    n = len(m)
    a = np.array(m)
    if np.iscomplexobj(a):
        return [("L2_COMPLEX_MATRIX", "sg_A = %s;" % literal(m))]
    out = [("L2_REAL_MATRIX", "sg_A = %s;" % literal(m)),
           ("L2_INT_MATRIX", 'sg_A = convert(%s, "Z");' % literal(m))]
    if not np.tril(a, -1).any():
        out.append(("L2_UPPER", "sg_A = upper(%d);" % n + stores(m)))
    if not np.triu(a, 1).any():
        out.append(("L2_LOWER", "sg_A = lower(%d);" % n + stores(m)))
    if (a == a.T).all():
        out.append(("L2_SYMM", "sg_A = symm(%d);" % n + stores(m, lambda i, j: i <= j)))
    nz = [(i, j) for i in range(n) for j in range(n) if a[i, j] != 0]
    kl = max([i - j for i, j in nz] + [0])
    ku = max([j - i for i, j in nz] + [0])
    out.append(("L2_BAND", "sg_A = band(%d, %d, %d);" % (n, kl, ku) + stores(m)))
    out.append(("L2_SPARSE", "sg_A = zeros(%d, %d, _sparse);" % (n, n) + stores(m)))
    return out


ROWS = []


def add(kind, setup, expr, ref):
    ROWS.append('{%s, "%s", "%s", %s},' % (kind, setup.replace('"', '\\"'), expr.replace('"', '\\"'), num(ref)))


def det_rows(kind, setup, a):
    d = np.linalg.det(a)
    if np.iscomplexobj(a):
        for part, v in (("real", d.real), ("imag", d.imag)):
            if v == 0 or abs(v) > 1e-12:
                add(kind, setup, "%s(det(sg_A))" % part, v)
    elif d == 0 or abs(d) > 1e-12:
        add(kind, setup, "det(sg_A)", d)


def cond_rows(kind, setup, a):
    with np.errstate(all="ignore"):
        for p, text in ((None, ""), (1, ", 1"), (np.inf, ", inf"), ("fro", ', "fro"')):
            c = np.linalg.cond(a, p)
            if np.isinf(c) or c < 1e12:
                add(kind, setup, "cond(sg_A%s)" % text, c)


def rank_rows(kind, setup, a):
    """rank, where NumPy's answer does not hang on its tolerance (the largest singular value
    times the longer side times eps) against Velmo's (the largest times eps): no singular value
    lies between the two."""
    s = np.linalg.svd(a, compute_uv=False)
    top = s.max() if s.size else 0.0
    eps = np.finfo(float).eps
    if not any(top * eps < v <= top * max(a.shape) * eps for v in s):
        add(kind, setup, "rank(sg_A)", np.linalg.matrix_rank(a))


def eig_rows(kind, setup, a):
    """Each eigenvalue of a real symmetric matrix, ascending as both programs give them."""
    setup += " [sg_W, sg_V] = eig(sg_A);"
    for k, w in enumerate(np.linalg.eigvalsh(a)):
        if abs(w) < 1e-12:
            add(kind, setup, "abs(sg_W[%d]) < 1e-12" % (k + 1), 1.0)
        else:
            add(kind, setup, "sg_W[%d]" % (k + 1), w)


# Matrices of more rows than columns and the other way, for rank and the 2-norm condition,
# which take any shape: the singular values alone are found, of the matrix read in either order.
RECTANGLES = [
    ("one row", [[3, 4, 5, 6, 7]]),
    ("one column", [[3], [4], [5], [6], [7]]),
    ("wide rank one", [[1, 2, 3], [2, 4, 6]]),
    ("tall rank one", [[1, 2], [2, 4], [3, 6]]),
    ("wide regular", [[1, 2, 3, 4], [0, 1, 0, 2], [5, 1, 1, 0]]),
    ("tall regular", [[1, 2], [3, 4], [5, 6.5]]),
    ("tall zero column", [[1, 0, 2], [3, 0, 4], [5, 0, 7], [1, 0, 1]]),
]

# Constant blocks: ones(m, n) and its multiples are even-spaced values of step 0.
CONSTANT_BLOCKS = [("0.5 * ones(4, 4)", 0.5, 4), ("ones(3, 3)", 1.0, 3), ("-2 * ones(5, 5)", -2.0, 5)]


def main():
    for _, m in MATRICES:
        a = np.array(m)
        for kind, setup in makers(m):
            det_rows(kind, setup, a)
            if not np.iscomplexobj(a):
                cond_rows(kind, setup, a)
                if kind not in ("L2_UPPER", "L2_LOWER", "L2_SYMM"):  # rank refuses those kinds
                    rank_rows(kind, setup, a)
                if (a == a.T).all():
                    eig_rows(kind, setup, a)
    for _, m in RECTANGLES:
        a = np.array(m, dtype=float)
        for kind, setup in (("L2_REAL_MATRIX", "sg_A = %s;" % literal(m)),
                            ("L2_INT_MATRIX", 'sg_A = convert(%s, "Z");' % literal(m))):
            if kind == "L2_INT_MATRIX" and (a != np.round(a)).any():
                continue
            with np.errstate(all="ignore"):
                c = np.linalg.cond(a)
            if np.isinf(c) or c < 1e12:
                add(kind, setup, "cond(sg_A)", c)
            rank_rows(kind, setup, a)
    for text, c, n in CONSTANT_BLOCKS:
        eig_rows("L2_RANGE", "sg_A = %s;" % text, c * np.ones((n, n)))
    # Order 130: the eliminations hand over to the library's LU from order 128.
    big = 4 * np.eye(130) + np.ones((130, 130))
    big[:, 4] = 0
    setup = "sg_A = 4 * identity(130) + ones(130, 130); sg_A[:, 5] = 0;"
    det_rows("L2_REAL_MATRIX", setup, big)
    cond_rows("L2_REAL_MATRIX", setup, big)
    symm_big = 4 * np.eye(130) + np.ones((130, 130))
    symm_big[4, :] = symm_big[:, 4] = 0
    det_rows("L2_REAL_MATRIX", "sg_A = 4 * identity(130) + ones(130, 130); sg_A[:, 5] = 0; sg_A[5, :] = 0;",
             symm_big)
    text = ["// Written by tools/singular_reference.py from NumPy: the kind made, the commands that",
            "// make sg_A, the expression, NumPy's value.", peers_note("//", "numpy")]
    OUT.write_text("\n".join(text + ROWS) + "\n")
    print("%d rows to %s" % (len(ROWS), OUT))


if __name__ == "__main__":
    main()
