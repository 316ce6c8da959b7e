#!/usr/bin/env python3
"""Times dense products typed at Velmo's console against the same products in NumPy, by the wall
clock, with the same number of BLAS threads on both sides, and prints the ratio (target: at most
1.1).

Rows: twenty n x n products typed as one line (a loop) and as twenty lines, each waiting for
the prompt, with T threads; the fastest single product of 20 typed lines a run, which a machine
shared with other work disturbs least; the same on one thread for comparison. NumPy runs the same products
in a Python of its own (/usr/bin/python3's NumPy, a peer to measure against only). Both sides get
the same environment without OPENBLAS_CORETYPE and OPENBLAS_L2_SIZE, as bench/library.py gives
them, so both run the core OpenBLAS picks. The two sides take turns, one run each per round, so
a load that comes and goes on a shared machine falls on both; each side takes the best of its
runs, and the spread of the runs is printed beside the ratio.

usage: bench/product_threads.py [--runs N] [--threads T] [--n N] [path/to/velmo]
       (default build/velmo, 5 runs, 8 threads, n = 1000)
"""
import os, pty, select, subprocess, sys, time
from benchlib import read_until, take_option

here = os.path.dirname(os.path.abspath(__file__))
args = sys.argv[1:]

def option(name, default):
    return take_option(args, name, default)

runs = max(1, int(option("--runs", 5)))
threads = max(1, int(option("--threads", min(8, os.cpu_count() or 1))))
n = int(option("--n", 1000))
reps = 20
velmo = args.pop(0) if args else os.path.join(here, "..", "build", "velmo")
python = "/usr/bin/python3" if os.path.exists("/usr/bin/python3") else sys.executable

def environment(nthreads):
    env = dict(os.environ, TERM="xterm", HOME="/nonexistent-velmo-bench",
               OPENBLAS_NUM_THREADS=str(nthreads), OMP_NUM_THREADS=str(nthreads))
    env.pop("OPENBLAS_CORETYPE", None)
    env.pop("OPENBLAS_L2_SIZE", None)
    return env


class Console:
    def __init__(self, nthreads):
        self.pid, self.fd = pty.fork()
        if self.pid == 0:
            os.execve(velmo, [velmo], environment(nthreads))
        read_until(self.fd, b">> ", 10)
        self.marker = 0

    # Seconds from sending the line until its output and the next prompt are on the screen.
    def typed(self, line):
        self.marker += 1
        # The echo of the typed line colours each character apart: only the result is whole.
        tag = "zq%05d" % self.marker
        os.write(self.fd, ('%s; "%s"\r' % (line, tag)).encode())
        t0 = time.perf_counter()
        buf = read_until(self.fd, tag.encode(), 600)
        read_until(self.fd, b">> ", 60, buf[buf.index(tag.encode()):])
        return time.perf_counter() - t0

    def close(self):
        os.write(self.fd, b"exit\r")
        try:
            while os.read(self.fd, 65536):
                pass
        except OSError:
            pass
        os.waitpid(self.pid, 0)

# One run of each row: a loop, twenty lines and the fastest of twenty single lines.
def time_velmo(nthreads):
    con = Console(nthreads)
    con.typed("A = rand(%d, %d); B = rand(%d, %d); C = A * B" % (n, n, n, n))
    # The empty command is the console's own cost of a line, taken off both rows.
    empty = min(con.typed("0") for _ in range(20))
    loop = con.typed("for k = 1:%d, C = A * B; end" % reps) - empty
    lines = sum(con.typed("C = A * B") - empty for _ in range(reps))
    single = min(con.typed("C = A * B") for _ in range(reps)) - empty
    con.close()
    return loop, lines, single

def time_numpy(nthreads):
    code = """
import numpy as np, time
rng = np.random.default_rng(1)
A = rng.random((%d, %d)); B = rng.random((%d, %d)); C = A @ B
def loop():
    t0 = time.perf_counter()
    for _ in range(%d): C = A @ B
    return time.perf_counter() - t0
def single():
    t0 = time.perf_counter()
    C = A @ B
    return time.perf_counter() - t0
print(loop(), min(single() for _ in range(%d)))
""" % (n, n, n, n, reps, reps)
    out = subprocess.run([python, "-c", code], env=environment(nthreads), check=True,
                         capture_output=True, text=True).stdout
    return [float(v) for v in out.split()]

print("%d x %d products, %d per row, best of %d; BLAS core as OpenBLAS detects it" % (
    n, n, reps, runs))
print("%-22s %10s %10s %7s   %s" % ("row", "velmo s", "numpy s", "ratio", "runs' spread velmo / numpy"))
def spread(xs):
    return "+%.0f%%" % (100 * (max(xs) / min(xs) - 1)) if min(xs) > 0 else "-"
for t in sorted({threads, 1}, reverse=True):
    npy_runs, velmo_runs = [], []
    for _ in range(runs):
        npy_runs.append(time_numpy(t))
        velmo_runs.append(time_velmo(t))
    npy, npy_single = ([r[i] for r in npy_runs] for i in range(2))
    loop, lines, single = ([r[i] for r in velmo_runs] for i in range(3))
    for name, v, w in (("loop", loop, npy), ("lines", lines, npy), ("one product", single, npy_single)):
        print("%-22s %10.4f %10.4f %7.2f   %s / %s" % (
            "%s, %d thread%s" % (name, t, "s" if t > 1 else ""), min(v), min(w), min(v) / min(w),
            spread(v), spread(w)))
