#!/usr/bin/env python3
"""Writes the reference rows of dsolve's tests:

tests/unit/ode_reference_rows.inc: initial-value problems whose solutions are known in closed
form, each solved by dsolve with both methods over a grid of tolerances, and the solution at
the end of the span as mpmath evaluates the closed form at 100 digits; long spans among them.

tests/unit/ode_interior_rows.inc: dsolve's "interp" function at points between the steps.
The closed-form problems take their reference from mpmath as above; problems of fast and slow
phases and oscillations for the Runge-Kutta method from SciPy's DOP853 at rtol 1e-13; the
standard stiff problems (Robertson, Van der Pol, HIRES, Oregonator, a linear system with
eigenvalues -1 and -1e6) from SciPy's Radau at rtol 1e-13. Each row also holds the error of
SciPy's own dense output at the same points and tolerances (LSODA for the default method, RK45
for "nonstiff"), in units of the tolerance, which the test holds dsolve to a small multiple
of; a Runge-Kutta row also the command giving dsolve's final values at the same points, so
that the test holds the interpolant as close as the ends of the steps.

    /usr/bin/python3 tools/ode_reference.py       (needs mpmath, NumPy and SciPy)

Each final row: the command (its result the final solution), the reference values (one per
component), reltol and abstol. The test (tests/unit/ode_reference_test.cpp) holds every
component within a multiple of abstol + reltol |y| that it states.
"""
import math
import pathlib
import mpmath as mp
from generated import peers_note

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


def cubic_decay(t0, t1, y0):
    return [1 / mp.sqrt(2 * (t1 - t0) + 1 / (y0[0] * y0[0]))]


def harmonic_decay(t0, t1, y0):
    return [y0[0] * (1 + t0) / (1 + t1)]


PROBLEMS = [
    ("(t, y) -> -y", decay),
    ("(t, y) -> -2*t*y", gaussian),
    ("(t, y) -> [y[2]; -y[1]]", oscillator),
    ("(t, y) -> y*(1 - y)", logistic),
    ("(t, y) -> cos(t)*y", periodic_growth),
    ("(t, y) -> -y^3", cubic_decay),
    ("(t, y) -> -y/(1 + t)", harmonic_decay),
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
    # Long spans: a fast start followed by a slow decay over 1e9, and a decay over 1e8.
    (5, (0, 1e9), [1000.0]),
    (6, (0, 1e8), [1.0]),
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
    fh.write(peers_note("//", "mpmath") + "\n")
    for command, ref, rtol, atol in ROWS:
        cmd = command.replace('"', '\\"')
        refs = ", ".join(num(v) for v in ref)
        fh.write(f'{{"{cmd}", {{{refs}}}, {len(ref)}, {num(rtol)}, {num(atol)}}},\n')
print(f"wrote {len(ROWS)} rows to {out}")

# ---- values between the steps ----

import numpy as np
from scipy.integrate import solve_ivp

INTERIOR = []


def vector_text(v):
    return num(v[0]) if len(v) == 1 else "[" + "; ".join(num(x) for x in v) + "]"


def units(values, reference, rtol, atol):
    """The largest error in units of atol + rtol |y| over the points and components."""
    values, reference = np.asarray(values, float), np.asarray(reference, float)
    return float(np.max(np.abs(values - reference) / (atol + rtol * np.abs(reference))))


def interior_row(rhs, span, y0, rtol, atol, method, points, reference, python_rhs):
    scipy_method = "RK45" if method == "nonstiff" else "LSODA"
    sol = solve_ivp(python_rhs, span, y0, method=scipy_method, rtol=rtol, atol=atol, dense_output=True)
    assert sol.status == 0, sol.message
    theirs = sol.sol(np.asarray(points)).T
    pts = "[" + ", ".join(num(p) for p in points) + "]"
    command = (f'ode_s = dsolve({rhs}, [{num(span[0])}, {num(span[1])}], {vector_text(y0)}, {num(rtol)}, '
               f'{num(atol)}, "{method}", "interp"); ode_v = ode_s({pts});')
    # The Runge-Kutta method's extension is of the order of its steps: the same points as the
    # ends of spans, where the final form gives the value at a step, are as close as those.
    at_steps = ""
    if method == "nonstiff":
        at_steps = "ode_w = [" + "; ".join(
            f'dsolve({rhs}, [{num(span[0])}, {num(p)}], {vector_text(y0)}, {num(rtol)}, {num(atol)}, "nonstiff", '
            f'"final")' for p in points) + "];"
    INTERIOR.append((command, at_steps, len(y0), len(points), rtol, atol, units(theirs, reference, rtol, atol),
                     [float(x) for row in reference for x in row]))


# The closed-form problems between their steps, both methods, against mpmath. Points avoid the
# step times (they are irrational fractions of the span).
CLOSED_PYTHON = [
    lambda t, y: -y,
    lambda t, y: -2 * t * y,
    lambda t, y: [y[1], -y[0]],
    lambda t, y: y * (1 - y),
    lambda t, y: np.cos(t) * y,
    lambda t, y: -y ** 3,
    lambda t, y: -y / (1 + t),
]
# y' = -y/(1 + t) is left to the default method: the Runge-Kutta pair's error estimate
# vanishes on it, its steps grow fivefold each time while the values at their ends stay right,
# and between those ends no extension of the step is within 10%.
BOTH = ("nonstiff", "stiff")
CLOSED_INTERIOR = [
    (0, (0, 20), [1.0], BOTH),
    (1, (0, 3), [1.0], BOTH),
    (2, (0, 10), [0.0, 1.0], BOTH),
    (3, (0, 20), [1e-3], BOTH),
    (4, (0, 10), [1.0], BOTH),
    (5, (0, 1e9), [1000.0], BOTH),
    (6, (0, 1e8), [1.0], ("stiff",)),
    (0, (2, 0), [1.0], BOTH),
]
for method in BOTH:
    for k, (t0, t1), y0, methods in CLOSED_INTERIOR:
        if method not in methods:
            continue
        rhs, exact = PROBLEMS[k]
        if t1 - t0 > 1e3:
            # Long spans: points spread over the decades.
            points = [t0 + (t1 - t0) * f for f in (1.3e-9, 2.7e-7, 3.1e-5, 4.3e-3, 0.071, 0.37, 0.83)]
        else:
            points = [t0 + (t1 - t0) * f for f in np.sqrt([0.0013, 0.021, 0.11, 0.29, 0.47, 0.63, 0.81, 0.97])]
        for rtol, atol in [(1e-6, 1e-12), (1e-9, 1e-15)]:
            reference = [[float(v) for v in exact(mp.mpf(t0), mp.mpf(p), [mp.mpf(v) for v in y0])] for p in points]
            interior_row(rhs, (t0, t1), y0, rtol, atol, method, points, reference, CLOSED_PYTHON[k])


# The standard stiff problems under the default method, against Radau at rtol 1e-13.
def robertson(t, y):
    return [-0.04 * y[0] + 1e4 * y[1] * y[2], 0.04 * y[0] - 1e4 * y[1] * y[2] - 3e7 * y[1] ** 2, 3e7 * y[1] ** 2]


def van_der_pol(mu):
    return lambda t, y: [y[1], mu * ((1 - y[0] ** 2) * y[1]) - y[0]]


def hires(t, y):
    return [-1.71 * y[0] + 0.43 * y[1] + 8.32 * y[2] + 0.0007, 1.71 * y[0] - 8.75 * y[1],
            -10.03 * y[2] + 0.43 * y[3] + 0.035 * y[4], 8.32 * y[1] + 1.71 * y[2] - 1.12 * y[3],
            -1.745 * y[4] + 0.43 * y[5] + 0.43 * y[6],
            -280 * y[5] * y[7] + 0.69 * y[3] + 1.71 * y[4] - 0.43 * y[5] + 0.69 * y[6],
            280 * y[5] * y[7] - 1.81 * y[6], -280 * y[5] * y[7] + 1.81 * y[6]]


def oregonator(t, y):
    return [77.27 * (y[1] + y[0] * (1 - 8.375e-6 * y[0] - y[1])), (y[2] - (1 + y[0]) * y[1]) / 77.27,
            0.161 * (y[0] - y[2])]


def stiff_linear(t, y):
    return [-500000.5 * y[0] + 499999.5 * y[1], 499999.5 * y[0] - 500000.5 * y[1]]


STIFF = [
    ("(t, y) -> [-0.04*y[1] + 1e4*y[2]*y[3]; 0.04*y[1] - 1e4*y[2]*y[3] - 3e7*y[2]^2; 3e7*y[2]^2]", robertson,
     (0, 1e11), [1.0, 0.0, 0.0], 1e-6, 1e-14, list(np.geomspace(3.7e-5, 3.7e10, 12))),
    ("(t, y) -> [y[2]; 1000*((1 - y[1]^2)*y[2]) - y[1]]", van_der_pol(1000), (0, 3000), [2.0, 0.0], 1e-6, 1e-6,
     list(np.linspace(13.7, 2987.3, 10))),
    ("(t, y) -> [y[2]; 100*((1 - y[1]^2)*y[2]) - y[1]]", van_der_pol(100), (0, 300), [2.0, 0.0], 1e-6, 1e-6,
     list(np.linspace(1.37, 298.73, 10))),
    ("(t, y) -> [-1.71*y[1] + 0.43*y[2] + 8.32*y[3] + 0.0007; 1.71*y[1] - 8.75*y[2]; "
     "-10.03*y[3] + 0.43*y[4] + 0.035*y[5]; 8.32*y[2] + 1.71*y[3] - 1.12*y[4]; -1.745*y[5] + 0.43*y[6] + 0.43*y[7]; "
     "-280*y[6]*y[8] + 0.69*y[4] + 1.71*y[5] - 0.43*y[6] + 0.69*y[7]; 280*y[6]*y[8] - 1.81*y[7]; "
     "-280*y[6]*y[8] + 1.81*y[7]]", hires, (0, 321.8122), [1, 0, 0, 0, 0, 0, 0, 0.0057], 1e-6, 1e-10,
     list(np.geomspace(0.037, 317.3, 10))),
    ("(t, y) -> [77.27*(y[2] + y[1]*(1 - 8.375e-6*y[1] - y[2])); (y[3] - (1 + y[1])*y[2])/77.27; "
     "0.161*(y[1] - y[3])]", oregonator, (0, 360), [1.0, 2.0, 3.0], 1e-6, 1e-8, list(np.linspace(0.73, 359.3, 12))),
    ("(t, y) -> [-500000.5*y[1] + 499999.5*y[2]; 499999.5*y[1] - 500000.5*y[2]]", stiff_linear, (0, 10),
     [2.0, 0.0], 1e-6, 1e-10, list(np.geomspace(1.3e-7, 9.7, 10))),
]
for rhs, python_rhs, span, y0, rtol, atol, points in STIFF:
    truth = solve_ivp(python_rhs, span, y0, method="Radau", rtol=1e-13, atol=atol * 1e-6, t_eval=points)
    assert truth.status == 0, truth.message
    interior_row(rhs, span, [float(v) for v in y0], rtol, atol, "stiff", points, truth.y.T, python_rhs)

# Problems without a closed form for the Runge-Kutta method, against DOP853 at rtol 1e-13, at
# three tolerances: fast and slow phases in turn (Van der Pol at mu = 5, an orbit of
# eccentricity 0.8 with its quick passage near the centre), an oscillation (Lotka-Volterra)
# and a mildly stiff decay onto a slow solution, whose steps the stability of the method
# bounds rather than its error.
def lotka(t, y):
    return [1.5 * y[0] - y[0] * y[1], y[0] * y[1] - 3 * y[1]]


def kepler(t, y):
    r3 = (y[0] ** 2 + y[1] ** 2) ** 1.5
    return [y[2], y[3], -y[0] / r3, -y[1] / r3]


NONSTIFF = [
    ("(t, y) -> [y[2]; 5*((1 - y[1]^2)*y[2]) - y[1]]", van_der_pol(5), (0, 12), [2.0, 0.0]),
    ("(t, y) -> [y[3]; y[4]; -y[1]/(y[1]^2 + y[2]^2)^1.5; -y[2]/(y[1]^2 + y[2]^2)^1.5]", kepler, (0, 2 * math.pi),
     [0.2, 0.0, 0.0, 3.0]),
    ("(t, y) -> [1.5*y[1] - y[1]*y[2]; y[1]*y[2] - 3*y[2]]", lotka, (0, 10), [10.0, 5.0]),
    ("(t, y) -> -50*(y - cos(t))", lambda t, y: -50 * (y - np.cos(t)), (0, 5), [0.0]),
]
for rhs, python_rhs, span, y0 in NONSTIFF:
    points = [span[0] + (span[1] - span[0]) * f for f in np.sqrt([0.0013, 0.021, 0.11, 0.29, 0.47, 0.63, 0.81, 0.97])]
    for rtol, atol in [(1e-5, 1e-8), (1e-7, 1e-10), (1e-9, 1e-12)]:
        truth = solve_ivp(python_rhs, span, y0, method="DOP853", rtol=1e-13, atol=atol * 1e-6, t_eval=points)
        assert truth.status == 0, truth.message
        interior_row(rhs, span, y0, rtol, atol, "nonstiff", points, truth.y.T, python_rhs)


out = pathlib.Path(__file__).resolve().parent.parent / "tests/unit/ode_interior_rows.inc"
with open(out, "w") as fh:
    fh.write("// Written by tools/ode_reference.py: dsolve's interpolant between its steps against the closed forms\n")
    fh.write("// (mpmath) and SciPy's DOP853 and Radau at rtol 1e-13; command (it sets ode_v, points by components),\n")
    fh.write("// for the Runge-Kutta method the command setting ode_w to the final values at the same points,\n")
    fh.write("// components, points, reltol, abstol, SciPy's own dense-output error in tolerance units, reference values.\n")
    fh.write(peers_note("//", "scipy", "numpy", "mpmath") + "\n")
    for command, at_steps, n, p, rtol, atol, scipy_units, ref in INTERIOR:
        cmd = command.replace('"', '\\"')
        steps = at_steps.replace('"', '\\"')
        refs = ", ".join(num(v) for v in ref)
        fh.write(f'{{"{cmd}", "{steps}", {n}, {p}, {num(rtol)}, {num(atol)}, {scipy_units:.3g}, {{{refs}}}}},\n')
print(f"wrote {len(INTERIOR)} rows to {out}")
