#!/usr/bin/env python3
"""Writes tests/unit/goodness_of_fit_rows.inc: for every random distribution the library
samples (rand of each kind, gauss, the continuous and discrete families, multinomial), in the
regimes where its sampler takes different routes, a command that draws a sample into gof_x and
the bins of a chi-square test with their exact probabilities, from SciPy's distribution
functions (mpmath where the parameters are extreme).

    /usr/bin/python3 tools/distribution_bins.py     (needs python3-scipy and python3-mpmath)

Continuous families get 100 bins of equal probability between SciPy's quantiles; discrete ones
a bin per value, the tails merged until every bin expects 20 draws. Each row also carries the
threshold its statistic must stay below: the chi-square quantile with (bins - 1) degrees of
freedom that a correct sampler exceeds with probability 1e-6 (tests/unit/goodness_of_fit_test.cpp
draws with a fixed seed, so the outcome is fixed; the threshold says how unlikely a failure
would be by chance).
"""
import math
import pathlib
import mpmath as mp
import numpy as np
from scipy import stats
from generated import peers_note

ALPHA = 1e-6
DRAWS = 100000
SLOW_DRAWS = 50000  # for the samplers that take a microsecond or more a draw
CONTINUOUS_BINS = 100
MIN_EXPECTED = 20
ROWS = []


def num(v):
    """The text of a double that reads back as the same double."""
    if math.isinf(v):
        return "HUGE_VAL" if v > 0 else "-HUGE_VAL"
    return repr(float(v))


def add(what, command, edges, probs, whole, draws=DRAWS):
    """edges: the bin boundaries between the bins (len(probs) - 1 of them, rising); bin k holds
    the draws x with edges[k-1] < x <= edges[k]. N_DRAWS in the command stands for the draws."""
    command = command.replace("N_DRAWS", str(draws))
    probs = [float(p) for p in probs]
    assert len(edges) == len(probs) - 1
    assert all(a < b for a, b in zip(edges, edges[1:])), what
    total = sum(probs)
    assert abs(total - 1) < 1e-9, (what, total)
    threshold = stats.chi2.isf(ALPHA, len(probs) - 1)
    ROWS.append((what, command, draws, list(edges), probs, whole, threshold))


def continuous(what, command, dist, draws=DRAWS):
    qs = [k / CONTINUOUS_BINS for k in range(1, CONTINUOUS_BINS)]
    edges = [float(dist.ppf(q)) for q in qs]
    cdf = [0.0] + [float(dist.cdf(e)) for e in edges] + [1.0]
    add(what, command, edges, np.diff(cdf), False, draws)


def discrete(what, command, values, pmf, draws=DRAWS):
    """values rising; pmf their probabilities (summing to 1). Neighbouring values are merged
    from the outside in until each bin expects MIN_EXPECTED draws."""
    values = list(values)
    pmf = [float(p) for p in pmf]
    bins = [[v, v, p] for v, p in zip(values, pmf)]
    need = MIN_EXPECTED / draws
    while len(bins) > 1 and bins[0][2] < need:
        lo = bins.pop(0)
        bins[0][0] = lo[0]
        bins[0][2] += lo[2]
    while len(bins) > 1 and bins[-1][2] < need:
        hi = bins.pop()
        bins[-1][1] = hi[1]
        bins[-1][2] += hi[2]
    merged = []
    for b in bins:  # inner bins below the need join the next one
        if merged and merged[-1][2] < need:
            merged[-1][1] = b[1]
            merged[-1][2] += b[2]
        else:
            merged.append(b)
    if len(merged) > 1 and merged[-1][2] < need:
        last = merged.pop()
        merged[-1][1] = last[1]
        merged[-1][2] += last[2]
    edges = [b[1] + 0.5 for b in merged[:-1]]
    add(what, command, edges, [b[2] for b in merged], True, draws)


def discrete_dist(what, command, dist, draws=DRAWS):
    lo, hi = dist.ppf(1e-12), dist.ppf(1 - 1e-12)
    lo = max(lo, dist.support()[0])
    values = np.arange(lo, hi + 1)
    pmf = dist.pmf(values)
    # What lies beyond the values listed goes to the end bins.
    pmf[0] += dist.cdf(lo - 1)
    pmf[-1] += dist.sf(hi)
    discrete(what, command, values, pmf, draws)


def integer_bins(what, command, dist, width, draws=DRAWS):
    """A discrete family of a large spread: bins of `width` values between quantiles."""
    qs = [k / CONTINUOUS_BINS for k in range(1, CONTINUOUS_BINS)]
    cuts = sorted(set(int(dist.ppf(q)) // width * width for q in qs))
    edges = [c + 0.5 for c in cuts]
    cdf = [0.0] + [float(dist.cdf(c)) for c in cuts] + [1.0]
    add(what, command, edges, np.diff(cdf), True, draws)


D = 'convert({}, "D")'

# --- rand: real (the registered range and a spawned one), multiprecision, and the whole kinds.
continuous("rand real", "gof_x = rand(N_DRAWS)", stats.uniform(0, 1))
continuous("rand real [-2, 3]", "gof_x = rand[[-2, 3]](N_DRAWS)", stats.uniform(-2, 5))
continuous("rand multiprecision", "gof_x = " + D.format("rand[[-2, 3]](N_DRAWS, 1, _M)"),
           stats.uniform(-2, 5), SLOW_DRAWS)
whole = list(range(-3, 8))
discrete("rand integer", "gof_x = " + D.format("rand[[-3, 7]](N_DRAWS, 1, _Z)"), whole,
         [1 / len(whole)] * len(whole))
discrete("rand big integer", "gof_x = " + D.format("rand[[-3, 7]](N_DRAWS, 1, _L)"), whole,
         [1 / len(whole)] * len(whole))
# Bytes keep the low 8 bits: -3 .. 260 fold onto 0 .. 255, 0 .. 4 and 253 .. 255 twice.
byte_mass = {}
for k in range(-3, 261):
    byte_mass[k & 0xFF] = byte_mass.get(k & 0xFF, 0) + 1 / 264
discrete("rand byte", "gof_x = " + D.format("rand[[-3, 260]](N_DRAWS, 1, _B)"),
         sorted(byte_mass), [byte_mass[k] for k in sorted(byte_mass)])

# --- normal deviates.
continuous("gauss", "gof_x = gauss(N_DRAWS)", stats.norm())
continuous("normal[3, 2]", "gof_x = normal[3, 2](N_DRAWS)", stats.norm(3, 2))

# --- gamma: shapes below 1 (scaled from shape + 1), at 1 and above.
for loc, scale, shape in [(0, 1, 0.05), (0, 1, 0.3), (-1, 2, 1), (5, 0.5, 7.5), (0, 1, 1e4)]:
    continuous(f"gammarv[{loc}, {scale}, {shape}]", f"gof_x = gammarv[{loc}, {scale}, {shape}](N_DRAWS)",
               stats.gamma(shape, loc=loc, scale=scale))

# --- beta: both shapes small, ordinary, far apart.
for a, b in [(0.05, 0.1), (0.2, 0.3), (2, 5), (50, 0.5), (1e3, 1e3)]:
    continuous(f"betarv[{a}, {b}]", f"gof_x = betarv[{a}, {b}](N_DRAWS)", stats.beta(a, b))

# --- chi-square.
for df in (0.1, 0.5, 3, 100):
    continuous(f"chi[{df}]", f"gof_x = chi[{df}](N_DRAWS)", stats.chi2(df))

# --- F, ordinary and with both parts small.
for dfn, dfd in [(5, 10), (0.5, 3), (40, 0.7)]:
    continuous(f"frv[{dfn}, {dfd}]", f"gof_x = frv[{dfn}, {dfd}](N_DRAWS)", stats.f(dfn, dfd))
# At 0.001 degrees of freedom the variates spread over hundreds of decades, so the bins are
# decades of x. F(x) = I(x / (1 + x); a, a) with a = 0.0005, by mpmath.
mp.mp.dps = 50
a = mp.mpf("0.0005")
f_edges = [10.0 ** k for k in range(-300, 301, 50)]
# Above 1 by the upper tail, 1 - F(x) = I(1 / (1 + x); a, a), which keeps its digits.
f_cdf = [0.0] + [float(mp.betainc(a, a, 0, mp.mpf(x) / (1 + mp.mpf(x)), regularized=True)) if x <= 1
                 else float(1 - mp.betainc(a, a, 0, 1 / (1 + mp.mpf(x)), regularized=True))
                 for x in f_edges] + [1.0]
add("frv[0.001, 0.001]", "gof_x = frv[0.001, 0.001](N_DRAWS)", f_edges, np.diff(f_cdf), False)

# --- Student t: Cauchy, small and large df, and df below 1 set by name.
for df in (1, 3.5, 30):
    continuous(f"student[{df}]", f"gof_x = student[{df}](N_DRAWS)", stats.t(df))
continuous("student df 0.3", "gof_t = student[1]; gof_t.df = 0.3; gof_x = gof_t(N_DRAWS)", stats.t(0.3))

# --- binomial: by inversion (n p below 30), by splitting, and a count near the 32-bit limit.
for n, p in [(10, 0.3), (1000, 0.4), (200, 0.995)]:
    discrete_dist(f"binomial[{n}, {p}]", f"gof_x = binomial[{n}, {p}](N_DRAWS)", stats.binom(n, p))
integer_bins("binomial[2e9, 0.3]", "gof_x = binomial[2000000000, 0.3](N_DRAWS)",
             stats.binom(2000000000, 0.3), 1000, SLOW_DRAWS)

# --- Poisson: by inversion, by splitting, and past 1e15 by the normal approximation.
for mu in (0.5, 4, 1000):
    discrete_dist(f"poisson[{mu}]", f"gof_x = poisson[{mu}](N_DRAWS)", stats.poisson(mu))
integer_bins("poisson[1e7]", "gof_x = poisson[1e7](N_DRAWS)", stats.poisson(1e7), 100)
integer_bins("poisson[1e16]", "gof_x = poisson[1e16](N_DRAWS)", stats.poisson(1e16), 2 ** 20)

# --- geometric: the trial of the first success.
for p in (0.3, 1e-4):
    dist = stats.geom(p)
    if p > 0.01:
        discrete_dist(f"geometric[{p}]", f"gof_x = geometric[{p}](N_DRAWS)", dist)
    else:
        integer_bins(f"geometric[{p}]", f"gof_x = geometric[{p}](N_DRAWS)", dist, 1)

# --- hypergeometric: the reported case, a sample past half the population (drawn by leaving
# items out), and a large population.
for N, D_, n, draws in [(1000, 300, 100, DRAWS), (20, 7, 12, DRAWS), (100000, 10000, 200, SLOW_DRAWS)]:
    discrete_dist(f"hypergeom[{N}, {D_}, {n}]", f"gof_x = hypergeom[{N}, {D_}, {n}](N_DRAWS)",
                  stats.hypergeom(N, D_, n), draws)

# --- multinomial: each row coded as c1 * 7 + c2 (c3 = 6 - c1 - c2 follows), against the joint
# probabilities of the counts.
pm = [0.25, 0.45, 0.3]
codes, mass = [], []
for c1 in range(7):
    for c2 in range(7 - c1):
        codes.append(c1 * 7 + c2)
        mass.append(stats.multinomial.pmf([c1, c2, 6 - c1 - c2], 6, pm))
order = np.argsort(codes)
discrete("multinomial[6, p]",
         "gof_m = multinomial[6, [0.25, 0.45, 0.3]](N_DRAWS); gof_x = gof_m[:, 1] * 7 + gof_m[:, 2]",
         [codes[i] for i in order], [mass[i] for i in order])

out = pathlib.Path(__file__).resolve().parent.parent / "tests/unit/goodness_of_fit_rows.inc"
with open(out, "w") as fh:
    fh.write("// Written by tools/distribution_bins.py from SciPy's distribution functions (mpmath for\n")
    fh.write("// frv[0.001, 0.001]): what, command, draws, the inner bin edges, the bin probabilities,\n")
    fh.write("// whether the draws are whole numbers, the chi-square threshold (p = 1e-6).\n")
    fh.write(peers_note("//", "scipy", "numpy", "mpmath") + "\n")
    for what, command, draws, edges, probs, whole, threshold in ROWS:
        cmd = command.replace('"', '\\"')
        e = ", ".join(num(x) for x in edges)
        p = ", ".join(repr(x) for x in probs)
        fh.write(f'{{"{what}", "{cmd}", {draws}, {{{e}}}, {{{p}}}, {str(whole).lower()}, {threshold!r}}},\n')
print(f"wrote {len(ROWS)} rows to {out}")
