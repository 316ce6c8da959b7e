#!/usr/bin/env python3
"""Writes src/kernels/elements/powlog_tables.cpp, the tables of the vector log and power
kernels (src/kernels/elements/powlog_kernels.h), from mpmath (Debian python3-mpmath).

usage: tools/powlog_tables.py > src/kernels/elements/powlog_tables.cpp

The log splits x = 2^k z with z in [0.703, 1.406): the bits of x plus DELTA give k + 1023 in
the exponent field and the interval index in the next LOG_BITS bits. For each interval the
table holds invc, a short number near 1/z on it, so that r = z * invc - 1 is exact in one
fused multiply-add, and -log(invc) as a sum of two doubles, the first a multiple of 2^-42. The interval around 1 has
invc = 1 exactly, so that near 1 the result is r plus the polynomial, with no cancellation.
The exponential's table holds 2^(j/EXP_N) as a sum of two doubles.
Each table is written by columns, which the AVX-512 kernels permute, and again by rows, which the
AVX2 kernels load one a lane.
"""
import struct
from mpmath import mp, mpf, log as mlog, floor as mfloor

mp.prec = 300
LOG_BITS = 4
LOG_N = 1 << LOG_BITS
EXP_N = 16
DELTA = 0x0009800000000000  # 1.0 + DELTA: the middle of an interval, 9.5 intervals above OFF
OFF = 0x3ff0000000000000 - DELTA
assert DELTA % (1 << (52 - LOG_BITS)) == 1 << (51 - LOG_BITS)


def from_bits(b):
    return struct.unpack("<d", struct.pack("<Q", b))[0]


def split(v):
    hi = float(v)
    return hi, float(v - mpf(hi))


def exact_r_bound(ulp_z, q):
    """The largest |r| that z * invc - 1 can hold exactly, z a multiple of ulp_z, invc of 2^-q."""
    return mpf(2) ** 53 * mpf(ulp_z) * mpf(2) ** -q


def log_entry(i):
    lo_bits = OFF + (i << (52 - LOG_BITS))
    hi_bits = lo_bits + (1 << (52 - LOG_BITS)) - 1
    zlo, zhi = mpf(from_bits(lo_bits)), mpf(from_bits(hi_bits))
    if zlo <= 1 <= zhi:
        return 1.0, mpf(0), max(1 - zlo, zhi - 1)
    ulp_z = 2.0 ** -53 if zhi < 1 else 2.0 ** -52
    best = None
    for q in range(4, 30):
        invc = float(mfloor(2 / (zlo + zhi) * 2 ** q + mpf(0.5)) / 2 ** q)
        rmax = max(abs(zlo * invc - 1), abs(zhi * invc - 1))
        if rmax < exact_r_bound(ulp_z, q):
            best = (invc, -mlog(mpf(invc)), rmax)
    return best


def block(values, per=4):
    """One array's initializer, a few numbers a line."""
    lines = ["    {"]
    for k in range(0, len(values), per):
        lines.append("        " + " ".join(float.hex(v) + "," for v in values[k:k + per]))
    lines.append("    },")
    return lines


def main():
    rows, worst = [], 0
    for i in range(LOG_N):
        invc, logc, rmax = log_entry(i)
        # The sum log(c) + r needs no two-sum test when |log c| >= |r| (or c = 1).
        assert logc == 0 or abs(logc) >= rmax, i
        worst = max(worst, rmax)
        # The high part on the grid of k log2Hi (multiples of 2^-42), so that their sum is exact.
        hi = float(mfloor(logc * 2 ** 42 + mpf(0.5)) / 2 ** 42)
        rows.append((invc, hi, float(logc - hi)))
    out = ["// The tables of the vector log and power kernels; written by tools/powlog_tables.py, not by hand.",
           '#include "kernels/elements/powlog_tables.h"', "",
           "// |r| <= %.6g (2^%.3f) on every interval." % (float(worst), float(mlog(worst, 2))),
           "alignas(64) const PowLogTables kPowLogTables = {"]
    for name, col in (("invc", 0), ("logcHi", 1), ("logcLo", 2)):
        out.append("    // %s" % name)
        out += block([r[col] for r in rows])
    exps = [split(mpf(2) ** (mpf(j) / EXP_N)) for j in range(EXP_N)]
    out.append("    // expHi, expLo: 2^(j/%d)" % EXP_N)
    out += block([h for h, _ in exps])
    out += block([l for _, l in exps])
    # The same entries by rows, for a lookup that loads one row per lane.
    for name, entries in (("logRows: invc, logcHi, logcLo, 0", [list(r) + [0.0] for r in rows]),
                          ("expRows: expHi, expLo", [list(e) for e in exps])):
        out.append("    // " + name)
        out.append("    {")
        out += ["        {" + ", ".join(float.hex(v) for v in r) + "}," for r in entries]
        out.append("    },")
    out.append("};")
    print("\n".join(out))


main()
