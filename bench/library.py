#!/usr/bin/env python3
"""Times the library's array builtins against the same work in NumPy, one processor, and prints
the ratio of each (target: at most 1.2).

sum, mean, var, dot and norm are compensated to the last bits on Velmo's side (error-free sums
in vector lanes), NumPy's a pairwise sum: the rows with "-1e7" run on ten million elements,
where both are bound by reading memory; to_set is beside np.unique, which also sorts.

The header names the processor and the vector instructions each side used: Velmo's vector math
path (the widest the processor has, capped by VELMO_SIMD) and the BLAS core of each side.

Velmo runs every workload inside one console, timed by its own processor clock (clock()) in
a script that bench/library.py writes and runs; NumPy runs the same workloads in a Python of
its own, timed by time.process_time. Each side takes the best of 3 runs of each workload
(small ones repeat inside a run), and of more runs where those took under a tenth of a second:
a small workload's runs go on, on either side, until its repetitions have taken that long (at
most 100 runs), so that its best is not one run's luck on a loaded machine. Both are held to
one processor with one BLAS thread. NumPy is a peer to measure against only (tools/setup.sh
bench installs it); Velmo never uses it.

With --table it times instead every builtin that has a NumPy, SciPy or Python equivalent
(bench/builtin_peers.py, read against the builtin list, which names the reason of each builtin
without a row) at 10^6 and 10^7 elements (the special functions at 10^5 and 10^6), matrices
of 1000 and 3000 and factorizations of 500, 1000 and 2000, in the same way, and prints the
table sorted by ratio. --small runs the table's
rows on small data, to try the expressions (its times mean nothing).

The table runs in bounded time: its rows go in groups of --group rows (default 25) to a console
and then to a Python of their own (so that both sides meet about the same load), each ended
once a row has run for --row-limit seconds (default 30) without finishing; that row is written
as "timeout" and the group goes on from the next row in a new one. Each row is timed once alone
first; where that took over a quarter of a second it is timed once more (the first call of a
large result may meet the system clearing fresh pages, on either side, and on a virtual machine
that can take ten times the work) and the lesser is the row's time, repeated as any row's where
it is under a quarter of a second; a run of repetitions that took as long is not repeated (past
the first two), so no row of the sizes above takes more than a few seconds. Each
side's time of each row is appended to the --out file as it is measured (default a file in a
scratch directory); given the file of an unfinished run, the table runs only the rows it lacks.
The header gives the machine's load before and after.

usage: bench/library.py [--runs N] [--cpu K] [--table [--small] [--group G] [--row-limit S]
                        [--out FILE]] [path/to/velmo] [workload-name ...]
       (default build/velmo, every workload, 3 runs, the lowest processor this may use)
"""
import os, re, signal, subprocess, sys, tempfile, time
from benchlib import read_until, run_script_on, start_console_on, take_flag, take_option
sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "tools"))
from builtin_list import builtin_names

here = os.path.dirname(os.path.abspath(__file__))
args = sys.argv[1:]

def option(name, default):
    return take_option(args, name, default)

runs = max(1, int(option("--runs", 3)))
table = take_flag(args, "--table")
small = take_flag(args, "--small")
group = max(1, int(option("--group", 25)))
row_limit = float(option("--row-limit", 30))
out_file = option("--out", None)
cpu = int(option("--cpu", min(os.sched_getaffinity(0))))
velmo = args.pop(0) if args and os.sep in args[0] else os.path.join(here, "..", "build", "velmo")
wanted = set(args)
# Debian's NumPy lives with the system's Python, which a Python of one's own may not see.
python = "/usr/bin/python3" if os.path.exists("/usr/bin/python3") else sys.executable

# name | repetitions per run | Velmo expression | NumPy expression. The data of both sides
# is made by SETUP_VM and SETUP_NP below under the same names.
WORKLOADS = """
max        | 20 | max(x)                 | np.max(x)
min        | 20 | min(x)                 | np.min(x)
sum        | 20 | sum(x)                 | np.sum(x)
mean       | 20 | mean(x)                | np.mean(x)
var        |  5 | var(x)                 | np.var(x, ddof=1)
rowsum     | 20 | rowsum(M)              | np.sum(M, axis=1)
columnsum  | 20 | columnsum(M)           | np.sum(M, axis=0)
rowmean    | 20 | rowmean(M)             | np.mean(M, axis=1)
columnmean | 20 | columnmean(M)          | np.mean(M, axis=0)
rowmax     | 20 | rowmax(M)              | np.max(M, axis=1)
columnmax  | 20 | columnmax(M)           | np.max(M, axis=0)
norm       | 20 | norm(x)                | np.linalg.norm(x)
dot        | 20 | dot(x, y)              | np.dot(x, y)
sum-1e7    |  3 | sum(X)                 | np.sum(X)
dot-1e7    |  3 | dot(X, Y)              | np.dot(X, Y)
norm-1e7   |  3 | norm(X)                | np.linalg.norm(X)
fro-3000   |  3 | norm(G, "fro")         | np.linalg.norm(G)
to_set     |  1 | to_set(x)              | np.unique(x)
to_set-1e7 |  1 | to_set(X)              | np.unique(X)
sin        |  5 | sin(x)                 | np.sin(x)
cos        |  5 | cos(x)                 | np.cos(x)
exp        |  5 | exp(x)                 | np.exp(x)
log        |  5 | ln(x)                  | np.log(x)
power      |  5 | x .^ 2.5               | x ** 2.5
sqrt       | 10 | sqrt(x)                | np.sqrt(x)
mul-add    | 10 | x .* y + x             | x * y + x
cexp       |  5 | exp(z)                 | np.exp(z)
clog       |  5 | ln(z)                  | np.log(z)
csqrt      |  5 | sqrt(z)                | np.sqrt(z)
csin       |  5 | sin(z)                 | np.sin(z)
catan      |  5 | atan(z)                | np.arctan(z)
cabs       | 10 | abs(z)                 | np.abs(z)
stride     | 10 | x[1:2:1000000]         | x[0:1000000:2].copy()
sort       |  2 | sort(x)                | np.sort(x, kind="quicksort")
sort-up    |  2 | sort(xs)               | np.sort(xs, kind="quicksort")
sort-down  |  2 | sort(xd)               | np.sort(xd, kind="quicksort")
indexsort  |  2 | indexsort(x)           | np.argsort(x, kind="quicksort")
find       | 10 | find(r)                | np.nonzero(r)[0]
findall    | 10 | findall(x, 0 to 0.8)   | np.nonzero((x >= 0) & (x <= 0.8))[0]
fft        |  2 | fft(f)                 | np.fft.fft(f)
solve      |  2 | A \\ b                 | np.linalg.solve(A, b)
product    |  2 | A * B                  | A @ B
sp-solve   |  2 | S \\ c                 | spsolve(S, c)
sp-product |  5 | S * c                  | S @ c
band-product | 5 | W * w                | W @ w
split      |  2 | split(tx)              | tx.split(" ")
regexp     |  2 | rxg(tx)                | [m.span() for m in rx.finditer(tx)]
cmul       | 10 | z .* zw                | z * zw
cmul-1e7   |  2 | Zc .* Zw               | Zc * Zw
"""

SETUP_VM = """
x = rand(1, 1000000); y = rand(1, 1000000); r = round(x);
z = (x - 0.5) * 4 + (y - 0.5) * 4i; zw = (y - 0.5) * 3 + (x - 0.5) * 2i;
X = rand(1, 10000000); Y = rand(1, 10000000); G = rand(3000, 3000);
Zc = (X - 0.5) * 4 + (Y - 0.5) * 4i; Zw = (Y - 0.5) * 3 + (X - 0.5) * 2i;
xs = sort(x); xd = sort[">", "", ""](x);
M = rand(1000, 1000);
f = rand(1, 1048576);
A = rand(500, 500) + 500 * identity(500); B = rand(500, 500); b = rand(500, 1);
T = band(100000, 1, 1); T[\\] = 4; T[\\, -1] = -1; T[\\, 1] = -1; S = convert(T, "S"); c = rand(100000, 1);
W = band(1000000, 0, 49); for k = 0:49, W[\\, k] = rand(1, 1000000 - k); end; w = rand(1000000, 1);
tx = 200000 * "alpha beta gamma ";
rxg = regexp["[a-z]+a ", "g"];
"""

SETUP_NP = """
import numpy as np, re, time
try:
    from scipy.sparse import diags
    from scipy.sparse.linalg import spsolve
except ImportError:  # the sparse rows then have no peer
    diags = spsolve = None
rng = np.random.default_rng(1)
x = rng.random(1000000); y = rng.random(1000000); r = np.round(x)
z = (x - 0.5) * 4 + (y - 0.5) * 4j; zw = (y - 0.5) * 3 + (x - 0.5) * 2j
X = rng.random(10000000); Y = rng.random(10000000); G = rng.random((3000, 3000))
Zc = (X - 0.5) * 4 + (Y - 0.5) * 4j; Zw = (Y - 0.5) * 3 + (X - 0.5) * 2j
xs = np.sort(x); xd = xs[::-1].copy()
M = rng.random((1000, 1000))
f = rng.random(1048576)
A = rng.random((500, 500)) + 500 * np.eye(500); B = rng.random((500, 500)); b = rng.random(500)
c = rng.random(100000)
S = diags([-1, 4, -1], [-1, 0, 1], shape=(100000, 100000), format="csc") if diags else None
# The band of 50 diagonals in the faster of SciPy's two forms for a product (CSR, then DIA).
W = diags([rng.random(1000000 - k) for k in range(50)], list(range(50)), format="csr") if diags else None
w = rng.random(1000000)
tx = 200000 * "alpha beta gamma "
rx = re.compile("[a-z]+a ")
"""

# The table's data beside the workloads' (bench/builtin_peers.py names them). --small makes
# each of it small.
SIZES = {"n5": 100000, "n6": 1000000, "n7": 10000000, "m1": 1000, "m3": 3000, "f5": 500, "f10": 1000, "f20": 2000,
         "tw": 400000, "sp": 100001, "ms": 1000000}
if small:
    SIZES = {"n5": 500, "n6": 1000, "n7": 2000, "m1": 20, "m3": 30, "f5": 10, "f10": 20, "f20": 30, "tw": 40, "sp": 101, "ms": 100}

TABLE_SETUP_VM = """
X = rand(1, {n7}); Y = rand(1, {n7}); x = X[1:{n6}]; y = Y[1:{n6}];
p = x * 0.98 + 0.01; P = X * 0.98 + 0.01; r = round(x); R = round(X);
x5 = x[1:{n5}]; y5 = y[1:{n5}]; p5 = p[1:{n5}];
z = (x - 0.5) * 4 + (y - 0.5) * 4i; Z = (X - 0.5) * 4 + (Y - 0.5) * 4i;
wi = floor(x * 170); WI = floor(X * 170);
M = rand({m1}, {m1}); N = rand({m1}, {m1}); G = rand({m3}, {m3}); H = rand({m3}, {m3});
F5 = rand({f5}, {f5}) + {f5} * identity({f5}); F10 = rand({f10}, {f10}) + {f10} * identity({f10}); F20 = rand({f20}, {f20}) + {f20} * identity({f20});
S5 = F5 + trans(F5); S10 = F10 + trans(F10); S20 = F20 + trans(F20);
pl = poly[[1, 2, 3, 4]];
xs = linspace(0, 100, {sp}); ys = sin(xs); cs_s = splinefit(xs, ys); xk = rand(1, {ms}) * 100;
tx = {tw} * "alpha beta gamma "; ty = tx + ""; tp = {tw} * " " + tx + {tw} * " ";
tw = {tw} * "the quick brown fox jumps "; rsw = regsub["fox", "cat", "g"];
rxg = regexp["[a-z]+a ", "g"];
su = to_set(x); sv = to_set(y); xy = [x[1:{n6} / 2], y[1:{n6} / 2]]; sw = to_set(xy);
"""

TABLE_SETUP_NP = """
import numpy as np, re, time, math
import scipy.special as sp, scipy.linalg as sl
from scipy.interpolate import CubicSpline
from scipy.integrate import quad
rng = np.random.default_rng(1)
X = rng.random({n7}); Y = rng.random({n7}); x = X[:{n6}].copy(); y = Y[:{n6}].copy()
p = x * 0.98 + 0.01; P = X * 0.98 + 0.01; r = np.round(x); R = np.round(X)
x5 = x[:{n5}].copy(); y5 = y[:{n5}].copy(); p5 = p[:{n5}].copy()
z = (x - 0.5) * 4 + (y - 0.5) * 4j; Z = (X - 0.5) * 4 + (Y - 0.5) * 4j
wi = np.floor(x * 170); WI = np.floor(X * 170)
M = rng.random(({m1}, {m1})); N = rng.random(({m1}, {m1})); G = rng.random(({m3}, {m3})); H = rng.random(({m3}, {m3}))
F5 = rng.random(({f5}, {f5})) + {f5} * np.eye({f5}); F10 = rng.random(({f10}, {f10})) + {f10} * np.eye({f10}); F20 = rng.random(({f20}, {f20})) + {f20} * np.eye({f20})
S5 = F5 + F5.T; S10 = F10 + F10.T; S20 = F20 + F20.T
xs = np.linspace(0, 100, {sp}); ys = np.sin(xs); cs_s = CubicSpline(xs, ys, bc_type="natural"); xk = rng.random({ms}) * 100
tx = {tw} * "alpha beta gamma "; ty = (tx + "x")[:-1]; tp = {tw} * " " + tx + {tw} * " "
tw = {tw} * "the quick brown fox jumps "; rw = re.compile("fox")
rx = re.compile("[a-z]+a ")
xy = np.concatenate([x[:{n6} // 2], y[:{n6} // 2]])
"""

def table_rows():
    """The table's rows as workloads: name, repetitions, Velmo and peer expressions."""
    from builtin_peers import ROWS, OPERATOR_ROWS
    sizes = {
        "vec": [("1e6", dict(x="x", y="y", z="z", p="p", w="wi", r="r", n=str(SIZES["n6"]))),
                ("1e7", dict(x="X", y="Y", z="Z", p="P", w="WI", r="R", n=str(SIZES["n7"])))],
        "svec": [("1e5", dict(x="x5", y="y5", p="p5")), ("1e6", dict(x="x", y="y", p="p"))],
        "mat": [(str(SIZES["m1"]), dict(x="M", y="N", r=str(SIZES["m1"]), c=str(SIZES["m1"] // 2), d=str(SIZES["m1"] * 2))),
                (str(SIZES["m3"]), dict(x="G", y="H", r=str(SIZES["m3"]), c=str(SIZES["m3"] // 2), d=str(SIZES["m3"] * 2)))],
        "fac": [(str(SIZES[k]), dict(x="F" + k[1:], s="S" + k[1:])) for k in ("f5", "f10", "f20")],
        "one": [("", {})],
    }
    for line in (ROWS + OPERATOR_ROWS).split("\n"):
        if not line.strip():
            continue
        name, size, reps, vm, np_ = [q.strip() for q in line.split("|")]
        for tag, subst in sizes[size]:
            fill = lambda e: re.sub(r"\{(\w)\}", lambda m: subst[m.group(1)], e)
            yield ("%s %s" % (name, tag)).strip(), int(reps), fill(vm), fill(np_)

def check_coverage():
    """Every builtin has rows or a reason, not both; every row names a builtin."""
    from builtin_peers import ROWS, NO_ROW
    with_rows = {l.split("|")[0].strip() for l in ROWS.strip().splitlines()}
    listed = builtin_names()
    def reason(b):
        return next((why for k, why in NO_ROW.items() if k == b or (k.endswith("*") and b.startswith(k[:-1]))), None)
    problems = ["%s: neither a row nor a reason" % b for b in listed if b not in with_rows and reason(b) is None]
    problems += ["%s: a row and a reason (%s)" % (b, reason(b)) for b in listed if b in with_rows and reason(b)]
    problems += ["%s: a row but no such builtin" % b for b in sorted(with_rows - set(listed))]
    if problems:
        sys.exit("bench/builtin_peers.py does not match the builtin list:\n  " + "\n  ".join(problems))
    return listed, with_rows, reason

def workloads():
    if table:
        for row in table_rows():
            # A builtin's name takes all its rows; a row's whole name ("abs 1e6") that row alone.
            if not wanted or row[0].split()[0] in wanted or row[0] in wanted:
                yield row
        return
    for line in WORKLOADS.strip().splitlines():
        name, reps, vm, np_ = [p.strip() for p in line.split("|")]
        if not wanted or name in wanted:
            yield name, int(reps), vm, np_

# A run (of all repetitions) longer than this many seconds is not repeated, but for the first:
# its first calls may be those whose results first need fresh memory (a kept result is handed
# back from the second or third on), which on a virtual machine took ten times the work, so
# that one slow run made the row's time (ceil of 10^7 at 50-60 ms against 8 in one table of
# three).
REPEAT_BELOW = 0.25
# Runs go on past --runs until the row's repetitions have taken this many seconds, at most
# MAX_RUNS of them: the same time on either side. A small row's run of a few milliseconds met
# another process's time on the processor or its caches often enough that the best of a few
# runs swung by a fifth from one table to the next.
RUNS_FOR_SECONDS = 0.1
MAX_RUNS = 100

def velmo_script(out, rows):
    setup = TABLE_SETUP_VM.format(**SIZES) if table else SETUP_VM
    lines = [setup.strip()]
    if not table:
        lines.append('lb_f = fopen("%s", "w");' % out)
    for name, reps, expr, _ in rows:
        # One call first, which is the time where it took longer than a run may.
        timed = ("lb_t0 = clock(); lb_s = %s; lb_best = clock() - lb_t0; lb_go = lb_best < %g; "
                 "if !lb_go, lb_s = 0; lb_t0 = clock(); lb_s = %s; lb_d = clock() - lb_t0; "
                 "if lb_d < lb_best, lb_best = lb_d; end; lb_go = lb_best < %g; end; "
                 "lb_r = 0; lb_spent = 0; "
                 "while lb_go && (lb_r < %d || lb_spent < %g) && lb_r < %d, lb_r = lb_r + 1; lb_t0 = clock(); "
                 "for lb_k = 1:%d, lb_s = %s; end; lb_d = clock() - lb_t0; lb_spent = lb_spent + lb_d; "
                 "lb_go = lb_r < 2 || lb_d < %g; lb_d = lb_d / %d; if lb_d < lb_best, lb_best = lb_d; end; end; "
                 'fprintf(lb_f, "%s %%.6f\\n", lb_best * 0.001); lb_s = 0;'
                 % (expr, REPEAT_BELOW * 1e6, expr, REPEAT_BELOW * 1e6, runs, RUNS_FOR_SECONDS * 1e6, MAX_RUNS,
                    reps, expr, REPEAT_BELOW * 1e6, reps, ("velmo " if table else "") + name))
        if table:
            # Each row is appended as it ends, so that a console ended on a row keeps the rows
            # before it; a row the table's Velmo cannot run is written as NaN rather than ending
            # the script.
            lines.append('lb_f = fopen("%s", "a");\ntry\n  %s\ncatch anything\n  fprintf(lb_f, \"velmo %s nan\\n\");\n'
                         'end\nclose(lb_f);' % (out, timed, name))
        else:
            lines.append(timed)
    if not table:
        lines.append("close(lb_f);")
    lines.append("4242")
    return "\n".join(lines) + "\n"


def time_velmo(tmp):
    script, out = os.path.join(tmp, "library.vm"), os.path.join(tmp, "velmo.txt")
    with open(script, "w") as fh:
        fh.write(velmo_script(out, list(workloads())))
    # The same BLAS settings as NumPy's side below, so both run the core OpenBLAS picks.
    run_script_on(velmo, script, cpu, 1800)
    return {k: float(v) for k, v in (l.rsplit(" ", 1) for l in open(out))}

def table_results(path):
    """{(side, row): ms or nan} of the rows the results file holds; "timeout" reads as NaN."""
    got = {}
    if os.path.exists(path):
        for line in open(path):
            side, _, rest = line.strip().partition(" ")
            name, _, value = rest.rpartition(" ")
            if name:
                got[(side, name)] = float("nan") if value in ("nan", "timeout") else float(value)
    return got

def run_watched(start, out, side, names):
    """Runs one group of rows, started by start() -> (poll, kill), that appends "side row ms"
    lines to out. A row that runs past the row limit is ended with its process and written as
    "timeout"; returns whether the group got to its end."""
    def done():
        got = table_results(out)
        return sum((side, n) in got for n in names)
    poll, kill = start()
    count, deadline = done(), time.monotonic() + row_limit + 60  # the first row waits for the setup
    while True:
        finished = poll(1.0)
        now = done()
        if finished or now == len(names):
            kill()
            return now == len(names)
        if now > count:
            count, deadline = now, time.monotonic() + row_limit
        elif time.monotonic() > deadline:
            kill()
            if done() < len(names):
                with open(out, "a") as fh:
                    fh.write("%s %s timeout\n" % (side, names[done()]))
            return False

def velmo_group(tmp, out, rows):
    script = os.path.join(tmp, "group.vm")
    with open(script, "w") as fh:
        fh.write(velmo_script(out, rows))
    def start():
        pid, fd = start_console_on(velmo, cpu)
        os.write(fd, ('run("%s")\r' % script).encode())
        state = {"buf": b""}
        def poll(wait):
            try:
                state["buf"] = read_until(fd, b"4242", wait, state["buf"][-8:])
                return True
            except TimeoutError:
                return False
            except OSError:  # the console ended
                return True
        def kill():
            try:
                os.kill(pid, signal.SIGKILL)
            except ProcessLookupError:
                pass
            os.waitpid(pid, 0)
            os.close(fd)
        return poll, kill
    return start

def numpy_group(out, rows):
    body = [TABLE_SETUP_NP.format(**SIZES), "import sys", "out = open(%r, 'a', buffering=1)" % out]
    for name, reps, _, expr in rows:
        body.append(
            "try:\n"
            "    t0 = time.process_time()\n"
            "    s = %s\n"
            "    best = time.process_time() - t0\n"
            "    if best >= %g:\n"
            "        s = None\n"
            "        t0 = time.process_time()\n"
            "        s = %s\n"
            "        best = min(best, time.process_time() - t0)\n"
            "    go, done, spent = best < %g, 0, 0.0\n"
            "    while go and (done < %d or spent < %g) and done < %d:\n"
            "        done += 1\n"
            "        t0 = time.process_time()\n"
            "        for _k in range(%d): s = %s\n"
            "        d = time.process_time() - t0\n"
            "        spent += d\n"
            "        go = done < 2 or d < %g\n"
            "        best = min(best, d / %d)\n"
            "    s = None\n"
            "    out.write('numpy %%s %%f\\n' %% (%r, best * 1000))\n"
            "except Exception:\n"
            "    out.write('numpy %%s nan\\n' %% %r)" % (expr, REPEAT_BELOW, expr, REPEAT_BELOW, runs, RUNS_FOR_SECONDS,
                                                        MAX_RUNS, reps, expr, REPEAT_BELOW, reps, name, name))
    def start():
        proc = subprocess.Popen(["taskset", "-c", str(cpu), python, "-c", "\n".join(body)], env=numpy_env(),
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        def poll(wait):
            try:
                proc.wait(wait)
                return True
            except subprocess.TimeoutExpired:
                return False
        def kill():
            if proc.poll() is None:
                proc.kill()
            proc.wait()
        return poll, kill
    return start

def time_table(tmp):
    """Both sides' times of every row, in groups, each row bounded; rows the results file has
    already are not run again. Each group runs on one side and at once on the other, so that
    both meet about the same load on a shared machine (whose load changes from one minute to
    the next)."""
    out = out_file or os.path.join(tmp, "table.txt")
    rows = list(workloads())
    while True:
        got = table_results(out)
        pending = [r for r in rows if any((side, r[0]) not in got for side in ("velmo", "numpy"))]
        if not pending:
            break
        chunk = pending[:group]
        for side in ("velmo", "numpy"):
            todo = [r for r in chunk if (side, r[0]) not in table_results(out)]
            if not todo:
                continue
            start = velmo_group(tmp, out, todo) if side == "velmo" else numpy_group(out, todo)
            run_watched(start, out, side, [r[0] for r in todo])
            if all((side, r[0]) not in table_results(out) for r in todo):
                # Not even the first row was written: the setup itself failed.
                sys.exit("bench/library.py: the %s side ended before its first row (%s)" % (side, todo[0][0]))
    got = table_results(out)
    return ({n: v for (sd, n), v in got.items() if sd == "velmo"},
            {n: v for (sd, n), v in got.items() if sd == "numpy"})

def time_numpy():
    # The sparse rows have no peer where SciPy is missing.
    setup, skip = SETUP_NP, "%r in ('sp-solve', 'sp-product', 'band-product') and S is None"
    body = [setup]
    for name, reps, _, expr in workloads():
        body.append(
            "try:\n"
            "    best, done, spent = None, 0, 0.0\n"
            "    while not (%s) and (done < %d or spent < %g) and done < %d:\n"
            "        done += 1\n"
            "        t0 = time.process_time()\n"
            "        for _k in range(%d): s = %s\n"
            "        d = time.process_time() - t0\n"
            "        spent += d\n"
            "        best = d / %d if best is None else min(best, d / %d)\n"
            "    s = None\n"
            "    if best is not None: print(%r, best * 1000)\n"
            "except Exception:\n"
            "    print(%r, 'nan')" % (skip % name, runs, RUNS_FOR_SECONDS, MAX_RUNS, reps, expr, reps, reps, name, name))
    out = subprocess.run(["taskset", "-c", str(cpu), python, "-c", "\n".join(body)],
                         env=numpy_env(), check=True, capture_output=True, text=True).stdout
    return {k: float(v) for k, v in (l.rsplit(" ", 1) for l in out.splitlines())}

def numpy_env():
    env = dict(os.environ, OPENBLAS_NUM_THREADS="1", OMP_NUM_THREADS="1")
    # Some machines set these for the system's own BLAS; neither side is told of them.
    env.pop("OPENBLAS_CORETYPE", None)
    env.pop("OPENBLAS_L2_SIZE", None)
    return env

def processor():
    model, flags = "unknown", set()
    for line in open("/proc/cpuinfo"):
        key, _, value = line.partition(":")
        if key.strip() == "model name":
            model = value.strip()
        elif key.strip() == "flags":
            flags = set(value.split())
    return model, flags

def velmo_vector_path(flags):
    paths = ["sse2"] + (["avx2"] if {"avx2", "fma"} <= flags else [])
    paths += ["avx512"] if "avx2" in paths and "avx512f" in flags else []
    cap = os.environ.get("VELMO_SIMD")
    return paths[min(len(paths), paths.index(cap) + 1 if cap in paths else len(paths)) - 1]

def numpy_extensions():
    code = ("import numpy as np, ctypes\n"
            "from numpy.core._multiarray_umath import __cpu_features__ as f, __cpu_baseline__ as b, __cpu_dispatch__ as d\n"
            "print('simd', ','.join(x for x in b + d if f.get(x)))\n"
            "for l in sorted({p.split()[-1] for p in open('/proc/self/maps') if 'blas' in p}):\n"
            "    try:\n"
            "        g = ctypes.CDLL(l).openblas_get_corename; g.restype = ctypes.c_char_p; print('blas', g().decode()); break\n"
            "    except (OSError, AttributeError): pass\n")
    env = dict(os.environ)
    env.pop("OPENBLAS_CORETYPE", None)
    env.pop("OPENBLAS_L2_SIZE", None)
    try:
        out = subprocess.run([python, "-c", code], env=env, capture_output=True, text=True).stdout
    except OSError:
        return "-", "-"
    got = dict(l.split(" ", 1) for l in out.splitlines() if " " in l)
    return got.get("simd", "-"), got.get("blas", "-")

load_before = os.getloadavg()
if table:
    listed, with_rows, reason = check_coverage()
with tempfile.TemporaryDirectory() as tmp:
    if table:
        tv, tn = time_table(tmp)
    else:
        tv = time_velmo(tmp)
if not table:
    tn = time_numpy()
model, flags = processor()
np_simd, np_blas = numpy_extensions()
print("processor: %s; processor %d; load average %.2f before, %.2f after (of %d processors)"
      % (model, cpu, load_before[0], os.getloadavg()[0], os.cpu_count()))
print("velmo: vector math %s; BLAS core as OpenBLAS detects it" % velmo_vector_path(flags))
print("numpy: %s; BLAS core %s" % (np_simd, np_blas))
rows = []
for name, _, _, _ in workloads():
    v, n = tv.get(name), tn.get(name)
    ratio = v / n if v is not None and n and v == v and n == n else None
    rows.append((name, v, n, ratio))
if table:
    # The slowest against the peer first; rows either side could not run last.
    rows.sort(key=lambda r: (r[3] is None, -(r[3] or 0)))
width = max([11] + [len(r[0]) for r in rows])
print("%-*s %12s %12s %7s" % (width, "workload", "velmo ms", "numpy ms", "ratio"))
for name, v, n, ratio in rows:
    print("%-*s %12.4f %12.4f %7s" % (width, name, v if v is not None else float("nan"),
                                      n if n is not None else float("nan"), "%.2f" % ratio if ratio else "-"))
if table:
    print()
    print("Builtins without a row (%d of %d):" % (len([b for b in listed if b not in with_rows]), len(listed)))
    by_reason = {}
    for b in listed:
        if b not in with_rows:
            by_reason.setdefault(reason(b), []).append(b)
    for why, names in by_reason.items():
        print("  %s: %s" % (why, " ".join(names)))
