#!/usr/bin/env python3
"""Derives the weights of the Runge-Kutta solver's continuous extension (kDense in
src/kernels/numeric/rk45.cpp) and prints them as exact fractions.

    python3 tools/rk_dense_output.py          (needs python3-sympy)

The stages are the six of the Cash-Karp pair and a seventh, f at the end of the step (its
row of the tableau the fifth-order weights). The weights b_s(theta), polynomials of degree 4
with no constant term, meet every order condition up to the fourth as identities in theta
and give the fifth-order weights at theta = 1. Three parameters stay free; they are chosen to
make the residuals of the nine fifth-order conditions smallest in the mean square over
0 <= theta <= 1.
"""
import sympy as sp
from sympy import Rational as R

th = sp.symbols("theta")
S = 7
c = [0, R(1, 5), R(3, 10), R(3, 5), 1, R(7, 8), 1]
A = [[0] * S for _ in range(S)]
A[1][:1] = [R(1, 5)]
A[2][:2] = [R(3, 40), R(9, 40)]
A[3][:3] = [R(3, 10), R(-9, 10), R(6, 5)]
A[4][:4] = [R(-11, 54), R(5, 2), R(-70, 27), R(35, 27)]
A[5][:5] = [R(1631, 55296), R(175, 512), R(575, 13824), R(44275, 110592), R(253, 4096)]
fifth = [R(37, 378), 0, R(250, 621), R(125, 594), 0, R(512, 1771)]
A[6][:6] = fifth
fifth = fifth + [0]
assert all(sum(A[i]) == c[i] for i in range(S))


def times(M, v):
    return [sum(M[i][j] * v[j] for j in range(S)) for i in range(S)]


def power(k):
    return [x ** k for x in c]


Ac, Acc, Accc = times(A, c), times(A, power(2)), times(A, power(3))
AAc = times(A, Ac)
# (elementary weights of the tree, its order, its density)
trees = [([1] * S, 1, 1), (c, 2, 2), (power(2), 3, 3), (Ac, 3, 6), (power(3), 4, 4),
         ([c[i] * Ac[i] for i in range(S)], 4, 8), (Acc, 4, 12), (AAc, 4, 24)]
trees5 = [(power(4), 5), ([c[i] ** 2 * Ac[i] for i in range(S)], 10), ([c[i] * Acc[i] for i in range(S)], 15),
          ([c[i] * AAc[i] for i in range(S)], 30), ([Ac[i] ** 2 for i in range(S)], 20), (Accc, 20),
          (times(A, [c[i] * Ac[i] for i in range(S)]), 40), (times(A, Acc), 60), (times(A, AAc), 120)]

DEG = 4
B = [[sp.Symbol(f"B{i}_{j}") for j in range(1, DEG + 1)] for i in range(S)]
b = [sum(B[i][j - 1] * th ** j for j in range(1, DEG + 1)) for i in range(S)]
eqs = []
for phi, order, gamma in trees:
    eqs += sp.Poly(sp.expand(sum(b[i] * phi[i] for i in range(S)) - th ** order / gamma), th).all_coeffs()
eqs += [b[i].subs(th, 1) - fifth[i] for i in range(S)]
unknowns = [x for row in B for x in row]
solution = sp.solve(eqs, unknowns, dict=True)[0]
free = [u for u in unknowns if u not in solution]
b = [sp.expand(b[i].subs(solution)) for i in range(S)]
J = sum(sp.integrate(sp.expand(sum(b[i] * phi[i] for i in range(S)) - th ** 5 / gamma) ** 2, (th, 0, 1))
        for phi, gamma in trees5)
best = sp.solve([sp.diff(J, u) for u in free], free, dict=True)[0]
for i in range(S):
    coeffs = sp.Poly(sp.expand(b[i].subs(best)), th).all_coeffs()[::-1]
    coeffs = (coeffs + [0] * (DEG + 1))[1:DEG + 1]
    print("{" + ", ".join(str(x) for x in coeffs) + "},")
