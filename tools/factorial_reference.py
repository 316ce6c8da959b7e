#!/usr/bin/env python3
"""Writes tests/unit/factorial_reference_rows.inc: n! for n = 0 .. 170 as Python's exact
integers rounded once to the nearest double (int-to-float conversion rounds to nearest, ties
to even), each written as the text that reads back as that double.

    python3 tools/factorial_reference.py
"""
import math
import pathlib

out = pathlib.Path(__file__).resolve().parent.parent / "tests/unit/factorial_reference_rows.inc"
with open(out, "w") as fh:
    fh.write("// Written by tools/factorial_reference.py: n! rounded once to the nearest double, n = 0 .. 170.\n")
    for n in range(171):
        fh.write(f"{float(math.factorial(n))!r},\n")
print(f"wrote 171 rows to {out}")
