#!/usr/bin/env python3
"""Times band and sparse operations beside the same work in SciPy, in the same run, one
processor and one BLAS thread each (target: every ratio at most 1.5, at 10^5 to 10^6 rows).

A factorization is held with its matrix, so the rows that time a first factorization work on a
fresh copy each time (`T * 1`, `S * 1`; SciPy copies its input too). The SciPy side is what a
SciPy user writes for the same result: solve_banded for a band system, dgbtrf and the product
of U's diagonal for a band determinant, cholesky_banded for a band Cholesky factor (of an upper band: the factor reads only the
diagonal and those above it, and SciPy's input holds only them), spsolve
(SuperLU with its column ordering) for a sparse system, and for the Cholesky factor of the 2-D
Poisson matrix, whose natural order makes it a band of the grid's width, cholesky_banded of
that band: the same factor.

Matrices: tridiagonal [-1 4 -1] bands and their sparse forms; bands of 50 + 50 random
diagonals made diagonally dominant; the 2-D Poisson matrix (five-point Laplacian) of a g x g
grid; a random matrix of n rows with 10 entries a row at positions from one linear
congruential sequence, the same on both sides (too much fill for a factorization).

Velmo runs in a console of its own (bench/benchlib.py), timed by its processor clock; SciPy in
a Python of its own, timed by time.process_time. Each side takes the least of 3 runs. Both keep
what they free (the C library's settings of bench/scaling.py), so that runs after the first
reuse memory instead of having the kernel clear fresh pages: on a virtual machine that cost can
pass the work itself (24 MB touched afresh took 0.2 s of processor time on the development
machine), whichever side pays it.

usage: bench/compact_scipy.py [--runs N] [--cpu K] [path/to/velmo] [row-name ...]
"""
import os, subprocess, sys, tempfile
from benchlib import run_script_on, take_option

here = os.path.dirname(os.path.abspath(__file__))
args = sys.argv[1:]
runs = max(1, int(take_option(args, "--runs", 3)))
cpu = int(take_option(args, "--cpu", min(os.sched_getaffinity(0))))
velmo = args.pop(0) if args and os.sep in args[0] else os.path.join(here, "..", "build", "velmo")
wanted = set(args)
python = "/usr/bin/python3" if os.path.exists("/usr/bin/python3") else sys.executable

# name | repetitions per run | Velmo expression | SciPy expression
ROWS = """
band3 \\ 2.5e5      | 3 | (T3a * 1) \\ b3a           | solve_banded((1, 1), T3a, b3a)
band3 \\ 1e6        | 1 | (T3 * 1) \\ b3             | solve_banded((1, 1), T3, b3)
band3 \\ held 1e6   | 3 | T3 \\ b3                   | solve_banded((1, 1), T3, b3)
band50 \\ 2.5e4     | 1 | (W * 1) \\ bw              | solve_banded((50, 50), W, bw)
band50 \\ 1e5       | 1 | (W5 * 1) \\ bw5            | solve_banded((50, 50), W5, bw5)
band50 det 1e5      | 1 | det(W5 * 1)               | band_det(W5)
band3 cholesky 1e6  | 1 | cholesky(T3u * 1)         | cholesky_banded(T3u)
band50 cholesky 1e5 | 1 | cholesky(W5u * 1)         | cholesky_banded(W5u)
sp S' 300^2         | 5 | P'                        | P.T.tocsr()
sp 3*S 300^2        | 5 | 3 * P                     | 3 * P
sp S.^2 300^2       | 5 | P .^ 2                    | P.power(2)
sp S+S 300^2        | 5 | P + P                     | P + P
sp S' 1000^2        | 1 | Q'                        | Q.T.tocsr()
sp 3*S 1000^2       | 1 | 3 * Q                     | 3 * Q
sp S.^2 1000^2      | 1 | Q .^ 2                    | Q.power(2)
sp S+S 1000^2       | 1 | Q + Q                     | Q + Q
sp S*S rand 1e5     | 1 | R * R                     | R @ R
sp S*c rand 1e5     | 5 | R * cr                    | R @ cr
sp \\ 300^2         | 1 | (P * 1) \\ cp              | spsolve(P, cp)
sp lu1 \\ 300^2     | 1 | lu(P * 1, 1) \\ cp         | spsolve(P, cp)
sp \\ 1000^2        | 1 | (Q * 1) \\ cq              | spsolve(Q, cq)
sp lu1 \\ 1000^2    | 1 | lu(Q * 1, 1) \\ cq         | spsolve(Q, cq)
sp det band3 1e5    | 1 | det(S3 * 1)               | sp_det(S3)
sp cholesky 300^2   | 1 | cholesky(P * 1)           | cholesky_banded(Pu)
"""

SETUP_VM = """
T3a = band(250000, 1, 1); T3a[\\] = 4; T3a[\\, -1] = -1; T3a[\\, 1] = -1; b3a = rand(250000, 1);
T3 = band(1000000, 1, 1); T3[\\] = 4; T3[\\, -1] = -1; T3[\\, 1] = -1; b3 = rand(1000000, 1);
W = band(25000, 50, 50); for k = -50:50, W[\\, k] = rand(1, 25000 - abs(k)); end; W[\\] = 200; bw = rand(25000, 1);
W5 = band(100000, 50, 50); for k = -50:50, W5[\\, k] = rand(1, 100000 - abs(k)); end; W5[\\] = 200; bw5 = rand(100000, 1);
W5u = band(100000, 0, 50); for k = 1:50, W5u[\\, k] = rand(1, 100000 - k); end; W5u[\\] = 200;
T3u = band(1000000, 0, 1); T3u[\\] = 4; T3u[\\, 1] = -1;
cb_g = 300; cb_t = band(cb_g^2, 1, 1); cb_t[\\] = 4; cb_t[\\, 1] = -1; cb_t[\\, -1] = -1;
for k = 1:cb_g - 1, cb_t[k * cb_g, k * cb_g + 1] = 0; cb_t[k * cb_g + 1, k * cb_g] = 0; end;
P = convert(cb_t, "S"); P[\\, cb_g] = -1; P[\\, -cb_g] = -1; cp = rand(cb_g^2, 1);
cb_g = 1000; cb_t = band(cb_g^2, 1, 1); cb_t[\\] = 4; cb_t[\\, 1] = -1; cb_t[\\, -1] = -1;
for k = 1:cb_g - 1, cb_t[k * cb_g, k * cb_g + 1] = 0; cb_t[k * cb_g + 1, k * cb_g] = 0; end;
Q = convert(cb_t, "S"); Q[\\, cb_g] = -1; Q[\\, -cb_g] = -1; cq = rand(cb_g^2, 1); cb_t = 0;
cb_n = 100000; R = convert(band(cb_n, 0, 0), "S"); cb_s = 12345;
for i = 1:cb_n, for k = 1:10, cb_s = (cb_s * 69069 + 1) % 4294967296; R[i, 1 + cb_s % cb_n] = 1 + (cb_s % 1000) / 1000; end; end;
cr = rand(cb_n, 1);
cb_t = band(100000, 1, 1); cb_t[\\] = 4; cb_t[\\, -1] = -1; cb_t[\\, 1] = -1; S3 = convert(cb_t, "S"); cb_t = 0;
"""

SETUP_PY = """
import numpy as np, time
from scipy.linalg import solve_banded, cholesky_banded
from scipy.linalg.lapack import dgbtrf
from scipy.sparse import diags, csr_matrix
from scipy.sparse.linalg import spsolve, splu
rng = np.random.default_rng(1)
def tri(n):
    ab = np.empty((3, n)); ab[0] = -1; ab[1] = 4; ab[2] = -1; return ab
T3a = tri(250000); b3a = rng.random(250000)
T3 = tri(1000000); b3 = rng.random(1000000)
T3u = T3[:2].copy()
def wide(n, sym):
    ab = rng.random((101, n)); ab[50] = 200
    if sym:
        for k in range(1, 51): ab[50 + k, :n - k] = ab[50 - k, k:]
    return ab
W = wide(25000, False); bw = rng.random(25000)
W5 = wide(100000, False); bw5 = rng.random(100000)
W5u = wide(100000, True)[:51].copy()
def band_det(ab):
    n = ab.shape[1]; lu = np.zeros((151, n)); lu[50:] = ab
    f, piv, info = dgbtrf(lu, 50, 50)
    return np.prod(f[100]) * (-1) ** np.count_nonzero(piv != np.arange(n))
def poisson(g):
    n = g * g; side = np.full(n - 1, -1.0); side[g - 1::g] = 0
    return diags([np.full(n - g, -1.0), side, np.full(n, 4.0), side, np.full(n - g, -1.0)], [-g, -1, 0, 1, g], format="csr")
def poisson_upper(g):
    n = g * g; ab = np.zeros((g + 1, n)); ab[g] = 4; ab[g - 1, 1:] = -1; ab[g - 1, g::g] = 0; ab[0, g:] = -1
    return ab
P = poisson(300); cp = rng.random(300 * 300); Pu = poisson_upper(300)
Q = poisson(1000); cq = rng.random(1000 * 1000)
n = 100000; s = 12345; entries = {}
for i in range(n):
    for k in range(10):
        s = (s * 69069 + 1) % 4294967296
        entries[(i, s % n)] = 1 + (s % 1000) / 1000  # a later entry at one place replaces, as Velmo's store does
R = csr_matrix((list(entries.values()), ([i for i, _ in entries], [j for _, j in entries])), shape=(n, n))
cr = rng.random(n)
S3 = diags([-1.0, 4.0, -1.0], [-1, 0, 1], shape=(100000, 100000), format="csc")
def sp_det(S):
    f = splu(S); return np.prod(f.U.diagonal()) * np.prod(f.L.diagonal())
"""

def rows():
    for line in ROWS.strip().splitlines():
        name, reps, vm, py = [p.strip() for p in line.split("|")]
        if not wanted or name in wanted:
            yield name, int(reps), vm, py

# The C library's settings that keep freed memory for reuse (as bench/scaling.py sets them).
KEEP_MEMORY = {"MALLOC_MMAP_THRESHOLD_": str(32 << 20), "MALLOC_TRIM_THRESHOLD_": str(1 << 32),
               "MALLOC_MMAP_MAX_": "0"}

def velmo_script(out):
    lines = [SETUP_VM.strip(), 'cb_f = fopen("%s", "w");' % out]
    for k, (name, reps, expr, _) in enumerate(rows()):
        lines.append(
            "cb_best = 1e300; for cb_r = 1:%d, cb_t0 = clock(); for cb_k = 1:%d, cb_x = %s; end; "
            "cb_d = (clock() - cb_t0) / %d; if cb_d < cb_best, cb_best = cb_d; end; cb_x = 0; end; "
            'fprintf(cb_f, "%d %%.6f\\n", cb_best * 0.001);' % (runs, reps, expr, reps, k))
    lines += ["close(cb_f);", "4242"]
    return "\n".join(lines) + "\n"

def time_velmo(tmp):
    script, out = os.path.join(tmp, "compact.vm"), os.path.join(tmp, "velmo.txt")
    with open(script, "w") as fh:
        fh.write(velmo_script(out))
    run_script_on(velmo, script, cpu, 7200, KEEP_MEMORY)
    return {int(k): float(v) for k, v in (l.split() for l in open(out))}

def time_scipy():
    body = [SETUP_PY]
    for k, (name, reps, _, expr) in enumerate(rows()):
        body.append(
            "best = None\n"
            "for _r in range(%d):\n"
            "    t0 = time.process_time()\n"
            "    for _k in range(%d): x = %s\n"
            "    d = (time.process_time() - t0) / %d\n"
            "    best = d if best is None else min(best, d)\n"
            "print(%d, best * 1000, flush=True)" % (runs, reps, expr, reps, k))
    env = dict(os.environ, OPENBLAS_NUM_THREADS="1", OMP_NUM_THREADS="1", **KEEP_MEMORY)
    env.pop("OPENBLAS_CORETYPE", None)
    out = subprocess.run(["taskset", "-c", str(cpu), python, "-c", "\n".join(body)],
                         env=env, check=True, capture_output=True, text=True).stdout
    return {int(k): float(v) for k, v in (l.split() for l in out.splitlines())}

with tempfile.TemporaryDirectory() as tmp:
    tv = time_velmo(tmp)
ts = time_scipy()
print("%-20s %12s %12s %7s" % ("row", "velmo ms", "scipy ms", "ratio"))
for k, (name, _, _, _) in enumerate(rows()):
    v, s = tv.get(k), ts.get(k)
    ratio = "%.2f" % (v / s) if v is not None and s else "-"
    print("%-20s %12.2f %12.2f %7s" % (name, v if v is not None else float("nan"), s if s else float("nan"), ratio))
