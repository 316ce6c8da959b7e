#!/usr/bin/env python3
"""Writes tests/unit/special_pairs_reference_rows.inc: sici, fresnl, airy, ellpk, ellpe, iv and jv of
order 2.5, yn of order 2 and hyperg of parameters 1.5 and 2.5 from mpmath at 50 digits, at the points where their fast forms meet,
next to zeros, and far out, where the routines the forms replace were off by thousands of units in
the last place (fresnl past 10). Each row: builtin, argument, first result, second result (0 for one result), and the
size of the wave there (0 where the value is its own yardstick).

usage: python3 tools/special_pairs_reference.py   (writes the file; a second)
"""
import os
import mpmath as mp

mp.mp.dps = 50
ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "tests", "unit", "special_pairs_reference_rows.inc")


def rows():
    out = []
    for x in [1e-5, 0.5, 0.6165054856207162, 2.0, 3.384180422551186, 4.0, 4.000000000000001, 6.427047744050339,
              63.99999999999999, 64.0, 1e3, 123456.789, 1e10, -7.5]:
        xm = mp.mpf(x)
        out.append(("sici", x, mp.si(xm), mp.ci(abs(xm)), min(1, 1 / abs(x))))
    for x in [1e-5, 0.3, 1.0, 1.0000000000000002, 1.7, 2.0, 2.0000000000000004, 5.3, 31.999999999999996, 32.0,
              1e3, 54.285558950349028, 1e5, -1e7, 123456789.123, 2.0 ** 49]:
        xm = mp.mpf(x)
        out.append(("fresnl", x, mp.fresnels(xm), mp.fresnelc(xm), 0))
    for p in [1e-300, 1e-20, 1e-8, 0.1, 0.24999999999999997, 0.25, 0.6, 0.999999, 1.0]:
        with mp.workdps(400):  # 1 - p to all of p's digits
            pm = mp.mpf(p)
            out.append(("ellpk", p, mp.ellipk(1 - pm), 0, 0))
            out.append(("ellpe", p, mp.ellipe(1 - pm), 0, 0))
    for x in [-19.9, -2.338107410459767, -1.1737132227, -0.5, 1e-4, 1.0, 1.9999999999999998, 2.0, 7.3, 50.0,
              99.99999999999999]:
        xm = mp.mpf(x)
        out.append(("airy", x, mp.airyai(xm), mp.airybi(xm), mp.mpf(abs(x)) ** -0.25 / mp.sqrt(mp.pi) if x < -1 else 0))
    for x in [1e-3, 0.5, 3.3842417671495935, 6.7938075132682675, 10.0, 29.5]:
        xm = mp.mpf(x)
        out.append(("yn", x, mp.bessely(2, xm), 0, min(1, (2 / (mp.pi * x)) ** 0.5)))
    for x in [1e-100, 1e-3, 0.5, 2.0, 9.75, 19.999999999999996, 20.0]:
        out.append(("iv", x, mp.besseli(2.5, mp.mpf(x)), 0, 0))
    for x in [1e-100, 0.5, 5.763459196894550, 7.999999999999999, 8.0, 12.5]:
        out.append(("jv", x, mp.besselj(2.5, mp.mpf(x)), 0, min(1, (2 / (mp.pi * x)) ** 0.5)))
    for x in [1e-300, 1e-8, 0.5, 0.9999999999999999, 7.3, 33.41376221313217, 59.99999999999999, 60.0, -3.5]:
        out.append(("hyperg", x, mp.hyp1f1(1.5, 2.5, mp.mpf(x)), 0, 0))
    return out


def main():
    lines = ["// Written by tools/special_pairs_reference.py from mpmath at 50 digits: builtin, argument, first",
             "// result, second result, the wave's size (0: the value's own).", ""]
    for name, x, a, b, s in rows():
        lines.append(f'{{"{name}", {x!r}, {float(a)!r}, {float(b)!r}, {float(s)!r}}},')
    with open(OUT, "w") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
