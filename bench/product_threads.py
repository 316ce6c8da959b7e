#!/usr/bin/env python3
"""Times dense products typed at Velmo's console against the same products typed at Python's
console with NumPy, by the wall clock and by processor time, with the same number of BLAS threads
on both sides, and prints the ratios (targets: wall at most 1.1, processor time at most 1.2, and
at most 1.05 on one thread).

Rows: twenty n x n products typed as one line (a loop) and as twenty lines, each waiting for
the prompt, with T threads; the fastest single product of 20 typed lines a run, which a machine
shared with other work disturbs least; the loop again once A keeps its factors (after
x = A \\ ones(n, 1); NumPy's peer solves too and runs its plain loop), which should cost what
the plain loop costs; the same on one thread for comparison. Each side counts
the same work at its own console: a line's time from sending it to the next prompt, less the
time of its twin, a line of the same text whose product is of two scalars. The console's own
cost of a line grows with the line's length (Velmo's colours the echo character by
character) and varies from line to line: the loop and the single product take off their twin's
best time, twenty lines the sum of twenty twins. Timing NumPy inside its process instead leaves
out what the console adds to the products and its twins cannot take off; that timing is printed
below the table for reference, with the ratio of Velmo's row to it.

Processor time is that of every thread of the console's process from sending the line to the
prompt, the library's workers included: a side whose threads spin or wait on each other instead
of multiplying shows it here even where the wall clock hides it (a loaded machine, fewer
processors than threads). A twin's processor time is its best with the workers at rest, since
workers still spinning from the line before would count against it.

NumPy runs in /usr/bin/python3 (its NumPy, a peer to measure against only). Both sides get
the same environment without OPENBLAS_CORETYPE and OPENBLAS_L2_SIZE, as bench/library.py gives
them, so both run the core OpenBLAS picks. The two sides take turns, one run each per round, so
a load that comes and goes on a shared machine falls on both; each side's best and median run
are printed, with the ratio of each and the spread of the runs.

Route: a console in a pseudo-terminal of this script's own (pty), or inside tmux, the terminal a
person types in (tmux): the line goes in by tmux send-keys and the console's output comes back
through tmux pipe-pane, so tmux draws the screen as it does for a person while the product
runs. `--route both` prints the rows of each route.

usage: bench/product_threads.py [--runs N] [--threads T] [--n N] [--route pty|tmux|both]
       [path/to/velmo]   (default build/velmo, 5 runs, 8 threads, n = 1000, pty)
"""
import os, pty, shutil, subprocess, sys, tempfile, time
from benchlib import read_until, take_option

here = os.path.dirname(os.path.abspath(__file__))
args = sys.argv[1:]

def option(name, default):
    return take_option(args, name, default)

runs = max(1, int(option("--runs", 5)))
threads = max(1, int(option("--threads", min(8, os.cpu_count() or 1))))
n = int(option("--n", 1000))
route = option("--route", "pty")
routes = ("pty", "tmux") if route == "both" else (route,)
if any(r not in ("pty", "tmux") for r in routes):
    sys.exit("--route takes pty, tmux or both")
if "tmux" in routes and not shutil.which("tmux"):
    sys.exit("the tmux route needs tmux")
reps = 20
velmo = args.pop(0) if args else os.path.join(here, "..", "build", "velmo")
python = "/usr/bin/python3" if os.path.exists("/usr/bin/python3") else sys.executable

def environment(nthreads):
    env = dict(os.environ, TERM="xterm", HOME="/nonexistent-velmo-bench",
               OPENBLAS_NUM_THREADS=str(nthreads), OMP_NUM_THREADS=str(nthreads))
    env.pop("OPENBLAS_CORETYPE", None)
    env.pop("OPENBLAS_L2_SIZE", None)
    env.pop("PYTHONSTARTUP", None)
    return env

# What differs between the two consoles: the program, its prompt, how a line shows a marker
# whose text is not in the line's echo, and the lines of the products, each with its twin.
VELMO = dict(
    argv=[velmo], prompt=b">>", exit=b"exit\r",
    # Velmo's echo colours each character apart: only the result holds the marker whole.
    tagged=lambda line, tag: '%s; "%s"' % (line, tag),
    setup="A = rand(%d, %d); B = rand(%d, %d); C = A * B; a = 2; b = 3" % (n, n, n, n),
    product=("C = A * B", "c = a * b"),
    loop=("for k = 1:%d, C = A * B; end" % reps, "for k = 1:%d, c = a * b; end" % reps),
    keep="x = A \\ ones(%d, 1)" % n)
PYTHON = dict(
    argv=[python, "-q"], prompt=b">>> ", exit=b"exit()\r",
    # Python's echo holds the line as typed: the marker is whole only in the sum's result.
    tagged=lambda line, tag: '%s; "%s" + "%s"' % (line, tag[:2], tag[2:]),
    setup="import numpy as np; rng = np.random.default_rng(1); A = rng.random((%d, %d)); "
          "B = rng.random((%d, %d)); C = A @ B; a = 2.0; b = 3.0" % (n, n, n, n),
    product=("C = A @ B", "c = a * b"),
    loop=('exec("for _ in range(%d): C = A @ B")' % reps, 'exec("for _ in range(%d): c = a * b")' % reps),
    keep="x = np.linalg.solve(A, np.ones(%d))" % n)


# Processor time in seconds of every thread of a process, ended ones included, up to the
# moment of the call: the process's CPU clock (the kernel's number for it), which counts the
# time of a thread that is running now as well.
def process_cpu(pid):
    return time.clock_gettime(((~pid) << 3) | 2)


class Console:
    def __init__(self, side, nthreads):
        self.side = side
        self.pid, self.fd = pty.fork()
        if self.pid == 0:
            os.execve(side["argv"][0], side["argv"], environment(nthreads))
        read_until(self.fd, side["prompt"], 10)
        self.marker = 0

    def keys(self, text):
        os.write(self.fd, text.encode())

    def enter(self):
        os.write(self.fd, b"\r")

    # Seconds of wall and of processor time from sending the line until its output and the next
    # prompt are on the screen.
    def typed(self, line):
        self.marker += 1
        tag = "zq%05d" % self.marker
        self.keys(self.side["tagged"](line, tag))
        c0 = process_cpu(self.pid)
        t0 = time.perf_counter()
        self.enter()
        buf = read_until(self.fd, tag.encode(), 600)
        read_until(self.fd, self.side["prompt"], 60, buf[buf.index(tag.encode()):])
        wall = time.perf_counter() - t0
        return wall, process_cpu(self.pid) - c0

    # Waits until the library's workers stop spinning after the last job: the process's
    # processor time stands still for 50 ms (2 s at most).
    def rest(self):
        end = time.perf_counter() + 2
        before = process_cpu(self.pid)
        while time.perf_counter() < end:
            time.sleep(0.05)
            now = process_cpu(self.pid)
            if now - before < 0.001:
                return
            before = now

    def typed_at_rest(self, line):
        self.rest()
        return self.typed(line)

    def close(self):
        os.write(self.fd, self.side["exit"])
        try:
            while os.read(self.fd, 65536):
                pass
        except OSError:
            pass
        os.waitpid(self.pid, 0)


# The same console in a tmux window of its own (a server of this script's own, 200 x 50), typed
# by send-keys; its output, as the program wrote it, comes back through a pipe of the pane.
class TmuxConsole(Console):
    def __init__(self, side, nthreads):
        self.side = side
        self.marker = 0
        self.dir = tempfile.mkdtemp(prefix="velmo-bench-")
        self.socket = os.path.join(self.dir, "socket")
        fifo = os.path.join(self.dir, "out")
        os.mkfifo(fifo)
        env = environment(nthreads)
        command = " ".join(["env", "-i"] + ["%s=%s" % (k, quote(v)) for k, v in env.items()] +
                           [quote(a) for a in side["argv"]])
        self.tmux("new-session", "-d", "-x", "200", "-y", "50", command)
        self.tmux("pipe-pane", "cat > " + quote(fifo))
        self.fd = os.open(fifo, os.O_RDONLY)
        self.pid = int(self.tmux("display-message", "-p", "#{pane_pid}"))
        read_until(self.fd, side["prompt"], 10)

    def tmux(self, *args):
        return subprocess.run(["tmux", "-S", self.socket] + list(args), check=True,
                              capture_output=True, text=True).stdout

    def keys(self, text):
        self.tmux("send-keys", "-l", text)

    def enter(self):
        self.tmux("send-keys", "Enter")

    def close(self):
        try:
            self.tmux("kill-server")
        except subprocess.CalledProcessError:
            pass
        os.close(self.fd)
        shutil.rmtree(self.dir, ignore_errors=True)

def quote(text):
    return "'" + text.replace("'", "'\\''") + "'"

CONSOLES = {"pty": Console, "tmux": TmuxConsole}

# One run of each row at one console: a loop, twenty lines, the fastest of twenty single
# lines and the loop once A keeps its factors, each as (wall, processor) seconds.
def time_console(side, nthreads, route):
    con = CONSOLES[route](side, nthreads)
    con.typed(side["setup"])
    product, twin = side["product"]
    twins = [con.typed(twin) for _ in range(reps)]
    loop = con.typed(side["loop"][0])
    loop_twins = [con.typed(side["loop"][1]) for _ in range(5)]
    # Twenty lines less twenty twins: the console's time of a line varies from one to the next,
    # and the mean of that time is what twenty lines hold of it, not the best.
    lines = [con.typed(product) for _ in range(reps)]
    singles = [con.typed(product) for _ in range(reps)]
    con.typed(side["keep"])
    kept = con.typed(side["loop"][0])
    cpu_twin = min(con.typed_at_rest(twin)[1] for _ in range(5))
    cpu_loop_twin = min(con.typed_at_rest(side["loop"][1])[1] for _ in range(3))
    con.close()
    return [(loop[0] - min(t[0] for t in loop_twins),
             sum(t[0] for t in lines) - sum(t[0] for t in twins),
             min(t[0] for t in singles) - min(t[0] for t in twins),
             kept[0] - min(t[0] for t in loop_twins)),
            (loop[1] - cpu_loop_twin,
             sum(t[1] for t in lines) - reps * cpu_twin,
             min(t[1] for t in singles) - cpu_twin,
             kept[1] - cpu_loop_twin)]

# NumPy in a process of its own with no console: the loop, and the fastest of products run back
# to back, each as (wall, processor) seconds.
def time_numpy_inprocess(nthreads):
    code = """
import numpy as np, time
rng = np.random.default_rng(1)
A = rng.random((%d, %d)); B = rng.random((%d, %d)); C = A @ B
def timed(f):
    t0, c0 = time.perf_counter(), time.process_time()
    f()
    return time.perf_counter() - t0, time.process_time() - c0
def loop():
    for _ in range(%d): C = A @ B
def single():
    C = A @ B
l = timed(loop)
s = [timed(single) for _ in range(%d)]
print(l[0], min(t[0] for t in s), l[1], min(t[1] for t in s))
""" % (n, n, n, n, reps, reps)
    out = subprocess.run([python, "-c", code], env=environment(nthreads), check=True,
                         capture_output=True, text=True).stdout
    v = [float(x) for x in out.split()]
    return [v[0:2], v[2:4]]

def median(xs):
    s = sorted(xs)
    return (s[(len(s) - 1) // 2] + s[len(s) // 2]) / 2

def spread(xs):
    return "+%.0f%%" % (100 * (max(xs) / min(xs) - 1)) if min(xs) > 0 else "-"

def ratio(a, b):
    return "%6.2f" % (a / b) if b > 0 else "%6s" % "-"

def processor():
    try:
        with open("/proc/cpuinfo") as f:
            for line in f:
                if line.startswith("model name"):
                    return line.split(":", 1)[1].strip()
    except OSError:
        pass
    return "unknown processor"

KINDS = ("wall", "processor")
print("%d x %d products, %d per row, %d runs a side; BLAS core as OpenBLAS detects it" % (
    n, n, reps, runs))
print("%s, %d processors; load %.2f at the start" % (processor(), os.cpu_count() or 0,
                                                      os.getloadavg()[0]))
header = "%-28s %9s %9s %6s %9s %9s %6s   %s" % ("row", "velmo", "numpy", "ratio", "velmo", "numpy",
                                               "ratio", "runs' spread velmo / numpy")
units = "%-28s %9s %9s %6s %9s %9s %6s" % ("", "best s", "best s", "", "median s", "median s", "")
tables = {kind: [] for kind in KINDS}
reference = {kind: [] for kind in KINDS}
for t in sorted({threads, 1}, reverse=True):
    velmo_runs = {r: [] for r in routes}
    npy_runs = {r: [] for r in routes}
    inproc_runs = []
    for _ in range(runs):
        for r in routes:
            npy_runs[r].append(time_console(PYTHON, t, r))
            velmo_runs[r].append(time_console(VELMO, t, r))
        inproc_runs.append(time_numpy_inprocess(t))
    label = lambda r, name: "%s %s, %d thread%s" % (r, name, t, "s" if t > 1 else "")
    for k, kind in enumerate(KINDS):
        for r in routes:
            for i, name in enumerate(("loop", "lines", "one product", "kept loop")):
                v, w = [x[k][i] for x in velmo_runs[r]], [x[k][i] for x in npy_runs[r]]
                tables[kind].append("%-28s %9.4f %9.4f %s %9.4f %9.4f %s   %s / %s" % (
                    label(r, name), min(v), min(w), ratio(min(v), min(w)), median(v), median(w),
                    ratio(median(v), median(w)), spread(v), spread(w)))
            for i, name in enumerate(("loop", "one product")):
                v, w = [x[k][2 * i] for x in velmo_runs[r]], [x[k][i] for x in inproc_runs]
                reference[kind].append("%-28s %9s %9.4f %s %9s %9.4f %s   - / %s" % (
                    label(r, name), "", min(w), ratio(min(v), min(w)), "", median(w),
                    ratio(median(v), median(w)), spread(w)))
for kind in KINDS:
    print("\n%s time" % kind.capitalize())
    print(header)
    print(units)
    print("\n".join(tables[kind]))
    print("NumPy in its own process, no console (ratio: Velmo's row above to this)")
    print("\n".join(reference[kind]))
print("\nload %.2f at the end" % os.getloadavg()[0])
