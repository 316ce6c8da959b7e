#!/usr/bin/env python3
"""Writes tests/unit/range_search_rows.inc: find and findall over ranges (of step 0 among
them) against NumPy's positions of the matching elements.

    python3 tools/range_search_reference.py          (needs python3-numpy)

A range's element k is start + k * step worked in extended precision and rounded to a double
(as its conversion to a real matrix holds it); NumPy's long double on x86-64 is that extended
format. Each range is searched for every one of its elements and for values between them.
"""
import pathlib
import numpy as np
from generated import peers_note

OUT = pathlib.Path(__file__).resolve().parent.parent / "tests/unit/range_search_rows.inc"
ROWS = []

# The command that makes the range, its start, step and number of elements.
RANGES = [
    ("zeros(1, 5)", 0.0, 0.0, 5),
    ("ones(1, 4)", 1.0, 0.0, 4),
    ("2 * ones(3, 1)", 2.0, 0.0, 3),
    ("0.1 * ones(1, 6)", 0.1, 0.0, 6),
    ("-1:0.01:1", -1.0, 0.01, 201),
    ("0.3:0.7:20", 0.3, 0.7, 29),
    ("1:-0.1:-1", 1.0, -0.1, 21),
    ("-0.3:0.1:0.3", -0.3, 0.1, 7),
    ("2:5", 2.0, 1.0, 4),
]


def elements(start, step, n):
    k = np.arange(n, dtype=np.longdouble)
    return (np.longdouble(start) + k * np.longdouble(step)).astype(np.float64)


def text(v):
    return repr(float(v))


def positions(mask):
    return "{" + ", ".join(str(int(p) + 1) for p in np.flatnonzero(mask)) + "}"


def add(make, n, expr, mask):
    ROWS.append('{"%s", %d, "%s", %s},' % (make, n, expr, positions(mask)))


def main():
    for make, start, step, n in RANGES:
        x = elements(start, step, n)
        add(make, n, "find(rs_r)", x != 0)
        sought = sorted(set(x.tolist()) | {float(v) for v in (x[:-1] + x[1:]) / 2} | {0.0, 7.0, -5.5})
        for v in sought:
            hit = x == v
            add(make, n, "findall(rs_r, %s)" % text(v), hit)
            first = np.zeros(n, bool)
            if hit.any():
                first[np.flatnonzero(hit)[0]] = True
            add(make, n, "find(rs_r, %s)" % text(v), first)
            add(make, n, "findall(rs_r, {%s})" % text(v), hit)
    head = ["// Written by tools/range_search_reference.py from NumPy: the command that makes the range",
            "// rs_r, its number of elements, the search, the 1-based positions found.",
            peers_note("//", "numpy")]
    OUT.write_text("\n".join(head + ROWS) + "\n")
    print("%d rows to %s" % (len(ROWS), OUT))


if __name__ == "__main__":
    main()
