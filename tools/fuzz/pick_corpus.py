#!/usr/bin/env python3
"""Picks at most N inputs of a libFuzzer merge that together reach the most edges.

Usage: pick_corpus.py CONTROL_FILE N OUT_DIR [REFUSED_LOG]
CONTROL_FILE is what -merge=1 -merge_control_file=... left: the input paths, then for each
input its size (STARTED), features (FT) and edges (COV). The inputs are taken greedily, the one
reaching the most edges not yet reached first (the smaller on a tie), and copied to OUT_DIR.
REFUSED_LOG lists inputs (in hex, one a line) that the target keeps out of the corpus.
"""
import os
import shutil
import sys


def read_control(path):
    with open(path) as f:
        lines = f.read().splitlines()
    n = int(lines[0])
    files = lines[2:2 + n]
    size, cov = {}, {}
    for line in lines[2 + n:]:
        parts = line.split()
        if not parts:
            continue
        if parts[0] == "STARTED":
            size[int(parts[1])] = int(parts[2])
        elif parts[0] == "COV":
            cov[int(parts[1])] = set(parts[2:])
    return files, size, cov


def main():
    control, limit, out = sys.argv[1], int(sys.argv[2]), sys.argv[3]
    files, size, cov = read_control(control)
    refused = set()
    if len(sys.argv) > 4 and os.path.exists(sys.argv[4]):
        with open(sys.argv[4]) as f:
            refused = set(f.read().split())
    for i in list(cov):
        try:
            with open(files[i], "rb") as f:
                if f.read().hex() in refused:
                    del cov[i]
        except OSError:
            del cov[i]
    reached, picked = set(), []
    candidates = {i: c for i, c in cov.items() if c}
    while candidates and len(picked) < limit:
        best = max(candidates, key=lambda i: (len(candidates[i] - reached), -size.get(i, 0)))
        gain = candidates[best] - reached
        if not gain:
            break
        reached |= gain
        picked.append(best)
        del candidates[best]
    os.makedirs(out, exist_ok=True)
    for i in picked:
        shutil.copy(files[i], out)
    total = set().union(*cov.values()) if cov else set()
    print(f"picked {len(picked)} of {len(files)} inputs: {len(reached)} of {len(total)} edges")


if __name__ == "__main__":
    main()
