#!/usr/bin/env python3
"""Writes tests/unit/density_reference_rows.inc: densities of the poisson, binomial and student
distributions at points where their saddle-point forms take each branch of Stirling's error
term (its table of half-integers, the gamma function below 15, the four series beyond) and of
the deviance term (its series near the mean, the logarithm away from it), against mpmath's
closed forms at 200 bits.

    python3 tools/density_reference.py          (needs python3-mpmath)
"""
import pathlib
import mpmath as mp

OUT = pathlib.Path(__file__).resolve().parent.parent / "tests/unit/density_reference_rows.inc"
mp.mp.prec = 200


def poisson(mu, x):
    mu, x = mp.mpf(mu), mp.mpf(x)
    return mp.exp(-mu + x * mp.log(mu) - mp.loggamma(x + 1))


def binomial(n, p, x):
    n, p, x = mp.mpf(n), mp.mpf(p), mp.mpf(x)
    return mp.exp(mp.loggamma(n + 1) - mp.loggamma(x + 1) - mp.loggamma(n - x + 1) +
                  x * mp.log(p) + (n - x) * mp.log(1 - p))


def student(n, x):
    n, x = mp.mpf(n), mp.mpf(x)
    return mp.exp(mp.loggamma((n + 1) / 2) - mp.loggamma(n / 2) - mp.log(n * mp.pi) / 2 -
                  (n + 1) / 2 * mp.log1p(x * x / n))


# (distribution with its parameters, the point, the reference)
CASES = [
    ("poisson[2]", 0.5, poisson(2, 0.5)),          # a half-integer from the table; far from the mean
    ("poisson[0.7]", 0.7, poisson(0.7, 0.7)),      # the gamma function; at the mean
    ("poisson[15.5]", 15, poisson(15.5, 15)),      # the table's last entry; near the mean
    ("poisson[20]", 16, poisson(20, 16)),          # the longest series; away from the mean
    ("poisson[41]", 40, poisson(41, 40)),          # beyond 35
    ("poisson[100]", 100, poisson(100, 100)),      # beyond 80
    ("poisson[590]", 600, poisson(590, 600)),      # beyond 500
    ("poisson[100]", 1, poisson(100, 1)),
    ("binomial[600, 0.4]", 250, binomial(600, 0.4, 250)),
    ("binomial[60, 0.05]", 30, binomial(60, 0.05, 30)),
    ("student[1.4]", 0.3, student(1.4, 0.3)),
    ("student[100]", 1, student(100, 1)),          # x^2 small beside the degrees of freedom
    ("student[100]", 5, student(100, 5)),          # the logarithm form of the tail
]


def main():
    rows = ['{"%s", %r, %r},' % (dist, float(x), float(ref)) for dist, x, ref in CASES]
    head = ["// Written by tools/density_reference.py: the distribution, the point and mpmath's",
            "// density there, rounded to the nearest double."]
    OUT.write_text("\n".join(head + rows) + "\n")
    print("%d rows to %s" % (len(rows), OUT))


if __name__ == "__main__":
    main()
