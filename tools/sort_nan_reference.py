#!/usr/bin/env python3
"""Writes tests/scripts/general/sort_nan_numpy.vm: sorts of numbers with NaN among them, every
form of the sort, checked against NumPy's np.sort of the same numbers. The data is whole
numbers, so each order-weighted sum the test prints is exact on both sides; a zero is a match.

usage: python3 tools/sort_nan_reference.py > tests/scripts/general/sort_nan_numpy.vm
"""
import numpy as np
from generated import peers_note

N, MUL, MOD, NAN_EVERY = 100000, 7919, 10007, 997
R, C = 400, 250  # the same data as a matrix, row by row

k = np.arange(1, N + 1)
x = ((k * MUL) % MOD - 5000).astype(float)
x[NAN_EVERY - 1::NAN_EVERY] = np.nan
numbers = np.sort(x[~np.isnan(x)])
m = len(numbers)
w = np.arange(1, m + 1)
up = int((numbers * w).sum())
down = int((numbers[::-1] * w).sum())
M = x.reshape(R, C)
rows = [np.sort(r[~np.isnan(r)]) for r in M]
rowsum = int(sum((r * np.arange(1, len(r) + 1)).sum() for r in rows))
cols = [np.sort(c[~np.isnan(c)]) for c in M.T]
colsum = int(sum((c * np.arange(1, len(c) + 1)).sum() for c in cols))
nans = N - m

def less(v):
    """The text that takes v away."""
    return "- %d" % v if v >= 0 else "+ %d" % -v


print("# Sorts of numbers with NaN among them keep the numbers in order: NaNs go after them going")
print("# up, before them going down. Each line prints the order-weighted sum of the numbers less")
print("# NumPy's (np.sort of the same numbers; written by tools/sort_nan_reference.py), 0 on a match.")
print(peers_note("#", "numpy"))
print(">> sn_n = %d; sn_x = ((1:sn_n) * %d) %% %d - 5000; sn_x[%d:%d:sn_n] = nan;" % (N, MUL, MOD, NAN_EVERY, NAN_EVERY))
print(">> sn_m = %d; sn_w = 1:sn_m;" % m)
print(">> sn_s = sort(sn_x); [sum(sn_s[1:sn_m] .* sn_w) %s, sum(isnan(sn_s[sn_m+1:sn_n]))]" % less(up))
print("    0            %d" % nans)
print(">> sn_s = sort[\">\", \"\", \"\"](sn_x); [sum(sn_s[%d:sn_n] .* sn_w) %s, sum(isnan(sn_s[1:%d]))]" % (nans + 1, less(down), nans))
print("    0            %d" % nans)
print(">> sn_s = sn_x[indexsort(sn_x)]; sum(sn_s[1:sn_m] .* sn_w) %s" % less(up))
print("    0")
print(">> sn_s = sn_x; sn_s.sort(); sum(sn_s[1:sn_m] .* sn_w) %s" % less(up))
print("    0")
# Each row's (column's) numbers are weighted by their place among that line's numbers.
print(">> sn_M = reshape(sn_x, %d, %d); sn_t = 0; sn_R = rowsort(sn_M);" % (R, C))
print(".. for i = 1:%d, sn_r = sn_R[i, :]; sn_k = %d - sum(isnan(sn_r)); sn_t += sum(sn_r[1:sn_k] .* (1:sn_k)); end; sn_t %s" % (R, C, less(rowsum)))
print("    0")
print(">> sn_t = 0; sn_R = columnsort(sn_M);")
print(".. for j = 1:%d, sn_r = sn_R[:, j]'; sn_k = %d - sum(isnan(sn_r)); sn_t += sum(sn_r[1:sn_k] .* (1:sn_k)); end; sn_t %s" % (C, R, less(colsum)))
print("    0")
