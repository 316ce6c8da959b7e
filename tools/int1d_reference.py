#!/usr/bin/env python3
"""Writes tests/unit/int1d_reference_rows.inc: hard integrands for int1d (singular ends,
integrable singularities inside the range, slow algebraic decay, narrow peaks, oscillation,
divergent integrals, NaN values) at several tolerances, each with its value from mpmath at 50
digits (closed forms where they exist, the parameters read as the doubles the command holds).

    python3 tools/int1d_reference.py          (needs python3-mpmath)

What a row expects (tests/unit/int1d_reference_test.cpp):
  MET      the value within the promise, max(tol |I|, 1e-7), and no message;
  EITHER   the value within the promise, or the message "int: tolerance not met ...";
  FLAGGED  the message (a divergent integral, NaN values): there is no value to be right.
EITHER rows are the ones where a 15-point rule on halved intervals may not reach the
promise in 500 intervals or in the doubles at all (a singularity whose last 1e-16 holds more
than the promise): a result is then acceptable only flagged.
"""
import math
import pathlib
import mpmath as mp

mp.mp.dps = 50
ROWS = []
TOLERANCES = [None, 1e-10, 1e-13, 1e-15]  # None: the default, 1e-7


def M(v):
    """The double v as an mpmath number."""
    return mp.mpf(float(v))


def num(v):
    return repr(float(v))


def add(expect, f, a, b, ref=None):
    for tol in TOLERANCES:
        ends = f"{a}, {b}" + ("" if tol is None else f", {num(tol)}")
        command = f"int1d({f}, {ends})"
        ROWS.append((expect, command, 1e-7 if tol is None else tol,
                     float(ref) if ref is not None else float("nan")))


third = M(1 / 3)  # 1/3 as the command computes it
p3 = M(0.3)

# --- singular ends: x^a on [0, 1], ln x, ln x / sqrt x, (1 - x)^-0.9.
for a, expect in [(-0.5, "MET"), (-0.8, "EITHER"), (-0.9, "EITHER"), (-0.95, "EITHER"),
                  (-0.99, "EITHER"), (-0.999, "EITHER")]:
    add(expect, f"(x) -> x^({a})", 0, 1, 1 / (M(a) + 1))
add("MET", "(x) -> ln(x)", 0, 1, -1)
add("MET", "(x) -> ln(x)/sqrt(x)", 0, 1, -4)
add("EITHER", "(x) -> (1 - x)^(-0.9)", 0, 1, 1 / (M(-0.9) + 1))
# --- integrable singularities inside the range, away from any node.
add("EITHER", "(x) -> abs(x - 0.3)^(-0.5)", 0, 1, 2 * (mp.sqrt(p3) + mp.sqrt(1 - p3)))
e = M(-0.8) + 1
add("EITHER", "(x) -> abs(x - 1/3)^(-0.8)", 0, 1, (third ** e + (1 - third) ** e) / e)
# --- narrow peaks the rule's points can see.
for w, c in [(1e-3, 0.3), (1e-4, 1 / 3), (1e-6, 0.7)]:
    W, C, S = M(w), M(c), M(w * w)  # the command holds w, c and the double w * w
    R = mp.sqrt(S)
    add("EITHER", f"(x) -> {num(w)}/((x - {num(c)})^2 + {num(w * w)})", 0, 1,
        W / R * (mp.atan((1 - C) / R) + mp.atan(C / R)))
add("MET", "(x) -> exp(-((x - 0.5)/0.01)^2)", 0, 1, mp.sqrt(mp.pi) * M(0.01) * mp.erf(mp.mpf(0.5) / M(0.01)))
# --- oscillation into a singular end: slow, convergent.
add("EITHER", "(x) -> sin(1/x)", 0, 1, mp.sin(1) - mp.ci(1))
# --- infinite ranges: algebraic tails from fast to very slow, singular ends, cancellation.
for s, expect in [(1.01, "EITHER"), (1.1, "EITHER"), (1.5, "EITHER"), (2, "MET")]:
    add(expect, f"(x) -> (1 + x)^(-{s})", 0, "inf", 1 / (M(s) - 1))
add("MET", "(x) -> 1/(1 + x^2)", "-inf", "inf", mp.pi)
add("MET", "(x) -> exp(-x^2)", "-inf", "inf", mp.sqrt(mp.pi))
add("MET", "(x) -> exp(x)", "-inf", 0, 1)
add("EITHER", "(x) -> exp(-x)/sqrt(x)", 0, "inf", mp.sqrt(mp.pi))
add("EITHER", "(x) -> x^(-0.5)/(1 + x)", 0, "inf", mp.pi)
add("EITHER", "(x) -> ln(x)/(1 + x^2)", 0, "inf", 0)
add("EITHER", "(x) -> sin(x)/x", 0, "inf", mp.pi / 2)
# --- divergent, and NaN on all or half of the range.
add("FLAGGED", "(x) -> 1/x", 0, 1)
add("FLAGGED", "(x) -> 1/(x - 0.5)^2", 0, 1)
add("FLAGGED", "(x) -> 1/(x - 0.3)", 0, 1)
add("FLAGGED", "(x) -> x^(-1.5)", 0, 1)
add("FLAGGED", "(x) -> 1/x", 1, "inf")
add("FLAGGED", "(x) -> 1/(1 + x)", 0, "inf")
add("FLAGGED", "(x) -> nan", 0, 1)
add("FLAGGED", "(x) -> 0/(x > 0.5)", 0, 1)

out = pathlib.Path(__file__).resolve().parent.parent / "tests/unit/int1d_reference_rows.inc"
with open(out, "w") as fh:
    fh.write("// Written by tools/int1d_reference.py from mpmath at 50 digits: what the row expects,\n")
    fh.write("// the command, its tolerance, the integral (NaN where there is none).\n")
    for expect, command, tol, ref in ROWS:
        r = "NAN" if math.isnan(ref) else num(ref)
        fh.write(f'{{INT_{expect}, "{command}", {num(tol)}, {r}}},\n')
print(f"wrote {len(ROWS)} rows to {out}")
