#!/usr/bin/env python3
"""Writes src/kernels/special/incbet_log_table.inc: ln c for c = 1 + (j + 1/2)/64, j = 0..63, each
as two doubles (the value rounded, then the rest rounded), from mpmath at 60 digits: the points
about which the incomplete beta function's form takes logarithms in two doubles.

usage: python3 tools/incbet_log_table.py   (writes the file)
"""
import os
import mpmath as mp

mp.mp.dps = 60
ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "src", "kernels", "special", "incbet_log_table.inc")


def main():
    lines = ["// Written by tools/incbet_log_table.py from mpmath at 60 digits: ln(1 + (j + 1/2)/64),",
             "// j = 0..63, as a double and the rest.",
             "constexpr double kLogCentres[64][2] = {"]
    for j in range(64):
        v = mp.log(1 + (mp.mpf(j) + mp.mpf(1) / 2) / 64)
        hi = float(v)
        lo = float(v - mp.mpf(hi))
        lines.append(f"    {{{hi!r}, {lo!r}}},")
    lines.append("};")
    with open(OUT, "w") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
