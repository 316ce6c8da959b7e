#!/usr/bin/env python3
"""Writes src/platform/libm_tables.inc, the tables of the C library's scalar log and exp (GNU
libm's, the forms its FMA build runs), which src/platform/libm_lanes.cpp follows four numbers
at a time so that a draw's logarithm comes out with the very bits std::log gives.

The tables are read from the running system's libm by gdb, which finds __log_data and
__exp_data through the C library's debugging symbols (Debian libc6-dbg). The lanes check
themselves against std::log and std::exp at first use and are left aside where the system's
library gives other bits, so a table from another version does no harm beyond speed.

usage: tools/libm_tables.py > src/platform/libm_tables.inc
"""
import subprocess, sys

LIBM = "/lib/x86_64-linux-gnu/libm.so.6"


def words(symbol, count):
    out = subprocess.run(["gdb", "-batch", "-ex", f"x/{count}gx &{symbol}", LIBM],
                         capture_output=True, text=True, check=True).stdout
    vals = []
    for line in out.splitlines():
        if ":" in line:
            vals += [int(w, 16) for w in line.split(":", 1)[1].split()]
    assert len(vals) == count, (symbol, len(vals))
    return vals


def emit(name, vals):
    print(f"constexpr uint64_t {name}[{len(vals)}] = {{")
    for k in range(0, len(vals), 4):
        print("    " + ", ".join(f"0x{v:016x}" for v in vals[k:k + 4]) + ",")
    print("};")


# struct log_data: ln2hi, ln2lo, poly[5], poly1[11], tab[128] of (invc, logc), tab2[128].
log_data = words("__log_data", 2 + 5 + 11 + 256)
# struct exp_data: invln2N, negln2hiN, negln2loN, poly[4], shift, exp2_shift, exp2_poly[5],
# tab[256].
exp_data = words("__exp_data", 3 + 4 + 1 + 1 + 5 + 256)
print("// Written by tools/libm_tables.py from the C library's libm: do not edit.")
print("// log: ln2hi, ln2lo, poly[5], poly1[11], then (invc, logc) for each of 128 intervals.")
emit("kLogData", log_data)
print("// exp: invln2N, negln2hiN, negln2loN, poly[4], shift, then (tail, scale bits) for each of")
print("// 128 intervals.")
emit("kExpData", exp_data[:8] + exp_data[14:])
