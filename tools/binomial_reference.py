#!/usr/bin/env python3
"""Writes tests/unit/binomial_reference_rows.inc: choose(n, k) against exact integers (Python's
math.comb, rounded once to the nearest double as int-to-float conversion rounds, +inf past the
largest double) for whole arguments, and against mpmath's binomial at 1200 bits for the others.

    python3 tools/binomial_reference.py          (needs python3-mpmath)

Whole rows must match exactly; the others to 2 units in the last place.
"""
import math
import pathlib
import random
import mpmath as mp

OUT = pathlib.Path(__file__).resolve().parent.parent / "tests/unit/binomial_reference_rows.inc"
mp.mp.prec = 1200  # n - k + 1 exact for every n below 2^1024
ROWS = []
SEEN = set()


def num(v):
    if math.isinf(v):
        return "HUGE_VAL"
    return repr(float(v))


def arg(x):
    """The text of a double argument that reads back as that double."""
    x = float(x)
    return repr(int(x)) if x == int(x) and abs(x) < 1e15 else repr(x)


def exact(n, k):
    n, k = int(n), int(k)
    if k < 0 or k > n:
        return 0.0
    try:
        return float(math.comb(n, k))
    except OverflowError:
        return math.inf


def fresh(n, k):
    key = (float(n), float(k))
    if key in SEEN:
        return False
    SEEN.add(key)
    return True


def add_whole(n, k):
    assert float(n) == n and float(k) == k
    if fresh(n, k):
        ROWS.append('{"choose(%s, %s)", %s, 0},' % (arg(n), arg(k), num(exact(n, k))))


def add_real(n, k):
    if not fresh(n, k):
        return
    ref = float(mp.binomial(mp.mpf(n), mp.mpf(k)))
    ROWS.append('{"choose(%s, %s)", %s, 2},' % (arg(n), arg(k), num(ref)))


def main():
    # Every coefficient up to 60, and the zeros on either side.
    for n in range(61):
        for k in range(-1, n + 2):
            add_whole(n, k)
    # Near the largest double: C(1029, 514) fits, C(1030, 515) does not.
    for n, k in [(1029, 514), (1030, 515), (1028, 514), (1029, 513), (1020, 510), (1100, 550), (1100, 1),
                 (2000, 100), (2000, 1000), (3000, 1500), (100, 50), (67, 33), (500, 250), (1000, 3),
                 (10**6, 10), (10**6, 10**6 - 10)]:
        add_whole(n, k)
    # Beyond 2^53: only whole doubles are arguments, the coefficient still exact before rounding.
    for n, k in [(2**53, 2), (2**53 + 2, 3), (2**60, 5), (10**15, 3), (10**16, 10**16 - 2), (1e300, 1),
                 (1e300, 2), (1e300, 0), (1e300, 1e300), (1e308, 1), (2.0**1000, 1), (2.0**500, 2)]:
        add_whole(int(n), int(k))
    # Rounding ties and near-ties turn up among many coefficients past 2^53.
    rng = random.Random(1)
    for _ in range(300):
        n = rng.randint(54, 1100)
        add_whole(n, rng.randint(0, n))
    # Arguments that are not whole: the gamma-function coefficient.
    for n in [0.5, 1.5, 2.5, 7.25, 10.3, 33.3, 100.7, 170.5, 500.25, 1000.5, 12345.6, 1e6 + 0.5,
              1e10 + 0.25, 3.0, 40.0, 1e6]:
        for k in [0, 0.5, 1, 1.5, 2, 3.7, 10.25, n / 2, n - 0.5, n - 2.25, n]:
            if 0 <= k <= n and not (float(n).is_integer() and float(k).is_integer()):
                add_real(n, k)
    for n, k in [(2000.5, 1000), (1200.5, 600.25), (1e300, 0.5)]:
        add_real(n, k)
    head = ["// Written by tools/binomial_reference.py: the command, the exact coefficient rounded to",
            "// the nearest double (math.comb) or mpmath's binomial, the tolerance in units in the",
            "// last place (0: exactly)."]
    OUT.write_text("\n".join(head + ROWS) + "\n")
    print("%d rows to %s" % (len(ROWS), OUT))


if __name__ == "__main__":
    main()
