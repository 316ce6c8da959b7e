#!/usr/bin/env python3
"""Writes tests/unit/band_reads_rows.inc: reads of band and sparse matrices of more than 2^32
elements (orders 65,537 and 70,000) that give a vector, a block or pairs, against the entries a
model of the matrix (a dictionary of the stored entries) holds.

    python3 tools/band_reads_reference.py

Each read x is summed twice, sum(x[:]) and the sum of its elements weighted by their positions
(row by row), which tells a misplaced entry from a right one; every entry is a multiple of 1/2
below 2^17, so both sums are exact doubles.
"""
import pathlib

OUT = pathlib.Path(__file__).resolve().parent.parent / "tests/unit/band_reads_rows.inc"
ROWS = []


def model(n):
    """The entries the setup stores, by 1-based (row, column)."""
    a = {}
    for i in range(1, n + 1):
        a[(i, i)] = float(i)
    for i in range(1, n):
        a[(i, i + 1)] = -float(i)
        a[(i + 1, i)] = 0.5 * i
    for i in range(1, n - 1):
        a[(i + 2, i)] = 3.0
    a[(n, n)] = 7.0
    a[(n - 1, n)] = 11.0
    return a


def setup(n):
    return ("br_n = %d; br_A = band(br_n, 2, 1); br_A[\\\\] = (1:br_n)'; br_A[\\\\, 1] = -(1:(br_n - 1))'; "
            "br_A[\\\\, -1] = 0.5 * (1:(br_n - 1))'; br_A[\\\\, -2] = 3; br_A[br_n, br_n] = 7; "
            "br_A[br_n - 1, br_n] = 11;" % n)


def sums(values):
    return sum(values), sum((k + 1) * v for k, v in enumerate(values))


def add(kind, setup_text, expr, values):
    plain, weighted = sums(values)
    ROWS.append('{%s, "%s", "%s", %r, %r},' % (kind, setup_text, expr, plain, weighted))


def diagonal(a, n, d):
    return [a.get((i, i + d), 0.0) for i in range(max(1, 1 - d), min(n, n - d) + 1)]


def block(a, rows, cols):
    return [a.get((r, c), 0.0) for r in rows for c in cols]


def reads(a, n):
    """(expression with br_A and br_n, the elements it gives in order)."""
    col = lambda j: block(a, range(1, n + 1), [j])
    row = lambda i: block(a, [i], range(1, n + 1))
    pairs = [(n, n), (n - 1, n), (1, 1), (n, n - 2), (n - 2, n - 1)]
    return [
        ("br_A[\\\\]", diagonal(a, n, 0)),
        ("br_A[\\\\, 1]", diagonal(a, n, 1)),
        ("br_A[\\\\, -2]", diagonal(a, n, -2)),
        ("br_A[\\\\, [-2, 1, 0]]", diagonal(a, n, -2) + diagonal(a, n, 1) + diagonal(a, n, 0)),
        ("br_A[:, br_n]", col(n)),
        ("br_A[:, br_n - 1]", col(n - 1)),
        ("br_A[:, 7]", col(7)),
        ("br_A[br_n, :]", row(n)),
        ("br_A[br_n - 1, :]", row(n - 1)),
        ("br_A[3, :]", row(3)),
        ("br_A[[%s]; [%s]]" % (", ".join(pr(r) for r, _ in pairs), ", ".join(pr(c) for _, c in pairs)),
         [a.get(p, 0.0) for p in pairs]),
        ("br_A[br_n - 3:br_n, br_n - 2:br_n]", block(a, range(n - 3, n + 1), range(n - 2, n + 1))),
        ("br_A[[br_n, 2, br_n - 1], [br_n - 1, 1, br_n]]", block(a, [n, 2, n - 1], [n - 1, 1, n])),
        ("br_A[br_n - 4:2:br_n, br_n - 4:br_n]", block(a, range(n - 4, n + 1, 2), range(n - 4, n + 1))),
        ("br_A[br_n, br_n]", [a[(n, n)]]),
    ]


def pr(i):
    """A position near the end written from br_n, as a user would."""
    return "br_n" if i == N_NOW[0] else ("br_n - %d" % (N_NOW[0] - i) if i > 100 else str(i))


N_NOW = [0]


def main():
    for n in (65537, 70000):
        N_NOW[0] = n
        a = model(n)
        for kind, extra in (("L2_BAND", ""), ("L2_SPARSE", ' br_A = convert(br_A, \\"S\\");')):
            for expr, values in reads(a, n):
                add(kind, setup(n) + extra, expr, values)
    # A tridiagonal of order 100,000: its seventh column holds -1, 3, -1.
    tri = ("br_n = 100000; br_A = band(br_n, 1, 1); br_A[\\\\] = 3; br_A[\\\\, 1] = -1; br_A[\\\\, -1] = -1;")
    ROWS.append('{L2_BAND, "%s", "br_A[:, 7]", 1.0, %r},' % (tri, 6 * -1.0 + 7 * 3.0 + 8 * -1.0))
    head = ["// Written by tools/band_reads_reference.py: the kind made, the commands that make br_A,",
            "// the read, the sum of its elements and the sum of each times its position."]
    OUT.write_text("\n".join(head + ROWS) + "\n")
    print("%d rows to %s" % (len(ROWS), OUT))


if __name__ == "__main__":
    main()
