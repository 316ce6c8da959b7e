#!/usr/bin/env python3
"""Writes tests/unit/ode_reference_rows.inc: initial-value problems whose solutions are known
in closed form, each solved by dsolve with both methods over a grid of tolerances, and the
solution at the end of the span as mpmath evaluates the closed form at 100 digits.

    python3 tools/ode_reference.py          (needs python3-mpmath)

Each row: the command (its result the final solution), the reference values (one per
component), reltol and abstol. The test (tests/unit/ode_reference_test.cpp) holds every
component within a multiple of abstol + reltol |y| that it states.
"""
import math
import pathlib
import mpmath as mp

mp.mp.dps = 100
ROWS = []


def num(v):
    """The text of a double that reads back as the same double."""
    return repr(float(v))


# (right-hand side as typed, t0, t1, y0 as typed, exact solution at t1 given t0 and y0 as
# mpmath numbers): the components of y0 are doubles read from the text.
def decay(t0, t1, y0):
    return [y0[0] * mp.exp(-(t1 - t0))]


def gaussian(t0, t1, y0):
    return [y0[0] * mp.exp(t0 * t0 - t1 * t1)]


def oscillator(t0, t1, y0):
    s, c = mp.sin(t1 - t0), mp.cos(t1 - t0)
    return [y0[0] * c + y0[1] * s, -y0[0] * s + y0[1] * c]


def logistic(t0, t1, y0):
    return [1 / (1 + (1 / y0[0] - 1) * mp.exp(-(t1 - t0)))]


def periodic_growth(t0, t1, y0):
    return [y0[0] * mp.exp(mp.sin(t1) - mp.sin(t0))]


PROBLEMS = [
    ("(t, y) -> -y", decay),
    ("(t, y) -> -2*t*y", gaussian),
    ("(t, y) -> [y[2]; -y[1]]", oscillator),
    ("(t, y) -> y*(1 - y)", logistic),
    ("(t, y) -> cos(t)*y", periodic_growth),
]

# (problem index, span, initial values): magnitudes far from 1 in both directions, a backward
# span, and a component that passes through zero.
CASES = [
    (0, (0, 20), [1.0]),
    (0, (0, 20), [1e-6]),
    (0, (0, 20), [1e15]),
    (0, (0, 20), [1e300]),
    (0, (0, 5), [1e-300]),
    (0, (2, 0), [1.0]),
    (1, (0, 3), [1.0]),
    (1, (0, 3), [1e-200]),
    (2, (0, 10), [0.0, 1.0]),
    (2, (0, 10), [1e20, 0.0]),
    (3, (0, 20), [1e-3]),
    (4, (0, 10), [1e15]),
]

TOLERANCES = [(1e-5, 1e-5), (1e-6, 1e-12), (1e-8, 1e-20), (1e-10, 0.0)]

for method in ("nonstiff", "stiff"):
    for k, (t0, t1), y0 in CASES:
        rhs, exact = PROBLEMS[k]
        y0text = num(y0[0]) if len(y0) == 1 else "[" + "; ".join(num(v) for v in y0) + "]"
        ref = exact(mp.mpf(t0), mp.mpf(t1), [mp.mpf(v) for v in y0])
        for rtol, atol in TOLERANCES:
            # The stiff method's error weights are 1/(abstol + reltol |y_i|): with abstol 0 a
            # component at 0, or one so small that the weight overflows, stops it at t0 with
            # its message (tests/scripts/integrate/dsolve.vm), as ODEPACK refuses a zero weight.
            if method == "stiff" and atol == 0 and min(abs(v) for v in y0) * rtol < 1e-300:
                continue
            command = (f'dsolve({rhs}, [{t0}, {t1}], {y0text}, {num(rtol)}, {num(atol)}, '
                       f'"{method}", "final")')
            ROWS.append((command, [float(v) for v in ref], rtol, atol))

out = pathlib.Path(__file__).resolve().parent.parent / "tests/unit/ode_reference_rows.inc"
with open(out, "w") as fh:
    fh.write("// Written by tools/ode_reference.py from the closed-form solutions at 100 digits (mpmath):\n")
    fh.write("// command, reference components, reltol, abstol.\n")
    for command, ref, rtol, atol in ROWS:
        cmd = command.replace('"', '\\"')
        refs = ", ".join(num(v) for v in ref)
        fh.write(f'{{"{cmd}", {{{refs}}}, {len(ref)}, {num(rtol)}, {num(atol)}}},\n')
print(f"wrote {len(ROWS)} rows to {out}")
