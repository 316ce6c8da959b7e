#!/usr/bin/env python3
"""Writes src/kernels/numeric/special_fast_igam_table.inc: the constants of the incomplete gamma
functions' fast form (src/kernels/numeric/special_fast_igam.cpp), from mpmath at 60 digits.

- The logarithm in two doubles: for m in [1 + i/1024, 1 + (i + 1)/1024) the reciprocal c_i of the
  interval's middle rounded to 13 bits (so m c_i - 1 is within about 2^-11 and formed exactly
  by a two-product), and -ln(c_i) as the pair of doubles whose sum it is.
- The exponential: 2^(j/64) for j < 64 as pairs, and ln 2 / 64 as a first double of 36 bits
  (so that N ln 2 / 64 is exact for |N| < 2^17) and the rest.
- ln 2 as a first double of 40 bits (so that k ln 2 is exact for |k| < 2^12) and the rest.
- ln(2 pi) / 2 as a pair, and the terms B_2k / (2k (2k - 1)) of Stirling's series.

usage: python3 tools/special_fast_igam_table.py
"""
import os
import mpmath as mp
from special_fast_coefficients import ROOT, d, split

mp.mp.dps = 60
OUT = os.path.join(ROOT, "src", "kernels", "numeric", "special_fast_igam_table.inc")
BITS = 10
STIRLING_TERMS = 10

lines = ["// Written by tools/special_fast_igam_table.py; do not edit.", ""]
lines.append(f"constexpr int kLogIndexBits = {BITS};")
lines.append("struct LogEntry {")
lines.append("  double c, minusLogHi, minusLogLo;")
lines.append("};")
lines.append(f"constexpr LogEntry kLogTable[{1 << BITS}] = {{")
for i in range(1 << BITS):
    mid = 1 + (mp.mpf(i) + mp.mpf(1) / 2) / (1 << BITS)
    c = mp.ldexp(mp.nint(mp.ldexp(1 / mid, 13)), -13)
    hi, lo = split(-mp.log(c))
    lines.append(f"    {{{d(c)}, {d(hi)}, {d(lo)}}},")
lines.append("};")
ln2 = mp.log(2)
ln2hi = mp.ldexp(mp.floor(mp.ldexp(ln2, 40)), -40)
lines.append(f"constexpr double kLn2Hi = {d(ln2hi)}, kLn2Lo = {d(ln2 - ln2hi)};")
lines.append("constexpr double kExp2Table[64][2] = {")
for j in range(64):
    hi, lo = split(mp.mpf(2) ** (mp.mpf(j) / 64))
    lines.append(f"    {{{d(hi)}, {d(lo)}}},")
lines.append("};")
step = ln2 / 64
stephi = mp.ldexp(mp.floor(mp.ldexp(step, 42)), -42)
lines.append(f"constexpr double kLn2By64Hi = {d(stephi)}, kLn2By64Lo = {d(step - stephi)};")
hi, lo = split(mp.log(2 * mp.pi) / 2)
lines.append(f"constexpr double kHalfLogTwoPiHi = {d(hi)}, kHalfLogTwoPiLo = {d(lo)};")
lines.append(f"constexpr int kStirlingTerms = {STIRLING_TERMS};")
terms = [mp.bernoulli(2 * k) / (2 * k * (2 * k - 1)) for k in range(1, STIRLING_TERMS + 1)]
lines.append("constexpr double kStirling[kStirlingTerms] = {" + ", ".join(d(t) for t in terms) + "};")
with open(OUT, "w") as f:
    f.write("\n".join(lines) + "\n")
