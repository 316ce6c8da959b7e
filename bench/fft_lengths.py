#!/usr/bin/env python3
"""Times fft of a row of random numbers across lengths, beside NumPy's np.fft.fft of the same
length in the same run, one processor each (target: every ratio at most 1.5).

The length axis: every n from 1 to 4,096 (--upto changes the end), then smooth, prime and mixed
lengths up to about a million (LONG below). Each length is timed as a script meets it again and
again: the least of three runs, each of as many transforms as take about a millisecond, after
the first call, whose time is printed apart for the long lengths ("first"): Velmo plans a length
when it first meets it and keeps the plan for the session, NumPy plans nothing it keeps.

Velmo runs in a console of its own (bench/benchlib.py), timed by its processor clock; NumPy in a
Python of its own, timed by time.process_time. NumPy is a peer to measure against only.

usage: bench/fft_lengths.py [--cpu K] [--upto N] [--no-short] [path/to/velmo]
"""
import os, subprocess, sys, tempfile
from benchlib import run_script_on, take_flag, take_option

here = os.path.dirname(os.path.abspath(__file__))
args = sys.argv[1:]
cpu = int(take_option(args, "--cpu", min(os.sched_getaffinity(0))))
upto = int(take_option(args, "--upto", 4096))
no_short = take_flag(args, "--no-short")
velmo = args.pop(0) if args else os.path.join(here, "..", "build", "velmo")
python = "/usr/bin/python3" if os.path.exists("/usr/bin/python3") else sys.executable

# length: kind (its factors)
LONG = [
    (30030, "smooth 2 3 5 7 11 13"), (65536, "smooth 2^16"), (100000, "smooth 2^5 5^5"), (362880, "smooth 9!"),
    (390625, "smooth 5^8"), (531441, "smooth 3^12"), (720720, "smooth 2^4 3^2 5 7 11 13"),
    (823543, "smooth 7^7"), (1000000, "smooth 10^6"), (1048576, "smooth 2^20"),
    (65537, "prime"), (131071, "prime"), (524287, "prime"), (999983, "prime"),
    (146432, "mixed 11 13 2^10"), (215441, "mixed 17 19 23 29"), (999999, "mixed 3^3 7 11 13 37"),
    (999997, "mixed 757 1321"), (1000002, "mixed 2 3 166667"), (999998, "mixed 2 31 127^2"),
]

def lengths():
    short = [] if no_short else list(range(1, upto + 1))
    return short + [n for n, _ in LONG]

def reps(n):
    return max(1, 200000 // max(n, 1))

def velmo_script(out):
    lines = ['fl_f = fopen("%s", "w");' % out]
    for n in lengths():
        lines.append(
            "fl_x = rand(1, %d); fl_t0 = clock(); fl_y = fft(fl_x); fl_first = clock() - fl_t0; fl_best = 1e300; "
            "for fl_r = 1:3, fl_t0 = clock(); for fl_k = 1:%d, fl_y = fft(fl_x); end; "
            "fl_d = (clock() - fl_t0) / %d; if fl_d < fl_best, fl_best = fl_d; end; end; "
            'fprintf(fl_f, "%d %%.3f %%.3f\\n", fl_first, fl_best);' % (n, reps(n), reps(n), n))
    lines += ["close(fl_f);", "4242"]
    return "\n".join(lines) + "\n"

NUMPY = """
import numpy as np, time, sys
rng = np.random.default_rng(1)
for n in [int(a) for a in sys.argv[2:]]:
    k = max(1, 200000 // n)
    x = rng.random(n)
    t0 = time.process_time(); np.fft.fft(x); first = time.process_time() - t0
    best = None
    for r in range(3):
        t0 = time.process_time()
        for _ in range(k): np.fft.fft(x)
        d = (time.process_time() - t0) / k
        best = d if best is None else min(best, d)
    print(n, first * 1e6, best * 1e6)
"""

def time_velmo(tmp):
    script, out = os.path.join(tmp, "fft_lengths.vm"), os.path.join(tmp, "velmo.txt")
    with open(script, "w") as fh:
        fh.write(velmo_script(out))
    run_script_on(velmo, script, cpu, 3600)
    return {int(n): (float(a), float(b)) for n, a, b in (l.split() for l in open(out))}

def time_numpy():
    env = dict(os.environ, OPENBLAS_NUM_THREADS="1", OMP_NUM_THREADS="1")
    out = subprocess.run(["taskset", "-c", str(cpu), python, "-c", NUMPY, "-"] + [str(n) for n in lengths()],
                         env=env, check=True, capture_output=True, text=True).stdout
    return {int(n): (float(a), float(b)) for n, a, b in (l.split() for l in out.splitlines())}

with tempfile.TemporaryDirectory() as tmp:
    tv = time_velmo(tmp)
tn = time_numpy()

if not no_short:
    short = [n for n in range(1, upto + 1)]
    ratios = sorted(((tv[n][1] / tn[n][1], n) for n in short), reverse=True)
    over = [r for r in ratios if r[0] > 1.5]
    print("every n from 1 to %d: worst ratio %.2f (n = %d), median %.2f, %d above 1.5"
          % (upto, ratios[0][0], ratios[0][1], ratios[len(ratios) // 2][0], len(over)))
    print("  the ten worst: " + ", ".join("%d %.2f (%.1f us vs %.1f)" % (n, r, tv[n][1], tn[n][1])
                                           for r, n in ratios[:10]))
print("%-9s %-26s %11s %11s %6s %12s %12s %6s" % ("length", "kind", "velmo us", "numpy us", "ratio",
                                                  "velmo first", "numpy first", "ratio"))
for n, kind in LONG:
    v, p = tv[n], tn[n]
    print("%-9d %-26s %11.0f %11.0f %6.2f %12.0f %12.0f %6.2f" % (n, kind, v[1], p[1], v[1] / p[1], v[0], p[0],
                                                                  v[0] / p[0]))
