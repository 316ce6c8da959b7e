#!/usr/bin/env python3
"""Derives the continuous extension of the Runge-Kutta solver (src/kernels/numeric/rk45.cpp)
and writes its weights, each the double nearest the exact fraction.

    python3 tools/rk_dense_output.py > src/kernels/numeric/rk45_dense_coefficients.inc
                                                  (needs sympy; then tools/generated.py --stamp)

The stages: the six of the Cash-Karp pair; a seventh, f at the end of the step (its row of the
tableau the fifth-order weights); and two more, f at t + c h for the two nodes c of EXTRA_NODES,
at the value a quartic extension gives there. That quartic has weights of degree 4 that meet
every order condition up to the fourth as identities in theta, give the fifth-order weights at
theta = 1, and, of the three parameters left free, take those making the residuals of the nine
fifth-order conditions smallest in the mean square over 0 <= theta <= 1. Its error inside a
step is of the size of the step's error estimate, so it does not serve as the answer; it only
places the two extra stages, whose values then enter the answer multiplied by h.

The answer's weights b_s(theta) over the nine stages, polynomials of degree 5 with no
constant term, meet all seventeen order conditions up to the fifth as identities in theta and
give the fifth-order weights at theta = 1. With the two extra stages these conditions fix
them: the extension is the quintic through the values at both ends of the step with the
derivatives f at both ends and at the two nodes, of fifth order throughout the step, like the
solution it carries from step to step.

The nodes 1/5 and 1/2: of the pairs of tenths, they make the residuals of the twenty
sixth-order conditions smallest in the mean square over the step (1.8e-6; most pairs give 2e-6
to 7e-6, a few up to 6e-5).
"""
import itertools
from fractions import Fraction

import sympy as sp
from sympy import Rational as R

th = sp.symbols("theta")
EXTRA_NODES = [R(1, 5), R(1, 2)]


def rooted_trees(n, memo={}):
    """The rooted trees of n nodes, each as the sorted tuple of its root's subtrees."""
    if n not in memo:
        if n == 1:
            memo[n] = [()]
        else:
            def parts(rest, largest):
                if rest == 0:
                    yield []
                for p in range(min(rest, largest), 0, -1):
                    for tail in parts(rest - p, p):
                        yield [p] + tail
            found = set()
            for part in parts(n - 1, n - 1):
                for children in itertools.product(*[rooted_trees(p) for p in part]):
                    found.add(tuple(sorted(children)))
            memo[n] = sorted(found)
    return memo[n]


def order(tree):
    return 1 + sum(order(c) for c in tree)


def density(tree):
    g = order(tree)
    for c in tree:
        g *= density(c)
    return g


def weights(tree, A):
    """The elementary weights of the tree at each stage of the tableau A."""
    S = len(A)
    v = [sp.Integer(1)] * S
    for c in tree:
        inner = weights(c, A)
        v = [v[i] * sum(A[i][j] * inner[j] for j in range(S)) for i in range(S)]
    return v


def solve_extension(A, at_one, degree, up_to):
    """The weights of the given degree meeting the order conditions up to `up_to` as identities
    in theta and equal to `at_one` at theta = 1, with the symbols left free."""
    S = len(A)
    B = [[sp.Symbol(f"B{i}_{j}") for j in range(1, degree + 1)] for i in range(S)]
    b = [sum(B[i][j - 1] * th ** j for j in range(1, degree + 1)) for i in range(S)]
    eqs = []
    for n in range(1, up_to + 1):
        for tree in rooted_trees(n):
            phi = weights(tree, A)
            eqs += sp.Poly(sp.expand(sum(b[i] * phi[i] for i in range(S)) - th ** n / density(tree)), th).all_coeffs()
    eqs += [b[i].subs(th, 1) - at_one[i] for i in range(S)]
    unknowns = [x for row in B for x in row]
    solution = sp.solve(eqs, unknowns, dict=True)
    assert solution, "the order conditions have no solution"
    free = [u for u in unknowns if u not in solution[0]]
    return [sp.expand(x.subs(solution[0])) for x in b], free


def residual_square(b, A, n):
    """The residuals of the order-n conditions, squared and integrated over the step."""
    S = len(A)
    total = 0
    for tree in rooted_trees(n):
        phi = weights(tree, A)
        total += sp.integrate(sp.expand(sum(b[i] * phi[i] for i in range(S)) - th ** n / density(tree)) ** 2,
                              (th, 0, 1))
    return total


# The Cash-Karp tableau and f at the step's end.
S0 = 7
A = [[0] * S0 for _ in range(S0)]
A[1][:1] = [R(1, 5)]
A[2][:2] = [R(3, 40), R(9, 40)]
A[3][:3] = [R(3, 10), R(-9, 10), R(6, 5)]
A[4][:4] = [R(-11, 54), R(5, 2), R(-70, 27), R(35, 27)]
A[5][:5] = [R(1631, 55296), R(175, 512), R(575, 13824), R(44275, 110592), R(253, 4096)]
fifth = [R(37, 378), 0, R(250, 621), R(125, 594), 0, R(512, 1771)]
A[6][:6] = fifth
fifth = fifth + [0]

# The quartic that places the extra stages.
quartic, free = solve_extension(A, fifth, 4, 4)
best = sp.solve([sp.diff(residual_square(quartic, A, 5), u) for u in free], free, dict=True)[0]
quartic = [sp.expand(x.subs(best)) for x in quartic]

S = S0 + len(EXTRA_NODES)
A = [row + [0] * len(EXTRA_NODES) for row in A] + [[x.subs(th, c) for x in quartic] + [0] * len(EXTRA_NODES)
                                                   for c in EXTRA_NODES]
assert [sum(A[S0 + e]) for e in range(len(EXTRA_NODES))] == EXTRA_NODES
quintic, free = solve_extension(A, fifth + [0] * len(EXTRA_NODES), 5, 5)
assert not free
# A Hermite quintic: its derivative is f at the step's ends and f at the extra nodes.
for i in range(S):
    d = sp.diff(quintic[i], th)
    assert d.subs(th, 0) == (1 if i == 0 else 0) and d.subs(th, 1) == (1 if i == S0 - 1 else 0)
    for e, c in enumerate(EXTRA_NODES):
        assert d.subs(th, c) == (1 if i == S0 + e else 0)


def double(x):
    return repr(float(Fraction(int(x.p), int(x.q))))


print("// The continuous extension of the Cash-Karp steps: the nodes of the two extra stages, their")
print("// rows of the tableau over the six stages and f at the step's end, and the weights of the")
print("// quintic, b_s(theta) = sum_j kRkDense[s][j - 1] theta^j over all nine stages; written by")
print("// tools/rk_dense_output.py.")
print(f"constexpr int kRkExtraStages = {len(EXTRA_NODES)};")
print(f"constexpr double kRkExtraNode[kRkExtraStages] = {{{', '.join(double(c) for c in EXTRA_NODES)}}};")
print(f"constexpr double kRkExtraStage[kRkExtraStages][{S0}] = {{")
for e in range(len(EXTRA_NODES)):
    print("    {" + ", ".join(double(x) for x in A[S0 + e][:S0]) + "},")
print("};")
print("constexpr int kRkDenseDegree = 5;")
print(f"constexpr double kRkDense[{S}][kRkDenseDegree] = {{")
for i in range(S):
    coeffs = sp.Poly(quintic[i], th).all_coeffs()[::-1] if quintic[i] != 0 else [0]
    coeffs = (coeffs + [0] * 6)[1:6]
    print("    {" + ", ".join(double(sp.Rational(x)) for x in coeffs) + "},")
print("};")
