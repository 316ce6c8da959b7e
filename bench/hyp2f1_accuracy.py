#!/usr/bin/env python3
"""Checks hyp2f1 against mpmath (60 digits) on a grid of hostile parameters: a, b and c each in
{+-0.5, +-1.5, +-10.5, +-1e3, +-1e6, +-1e9, +-2^31, +-1e17} and x in {-1e6, -10, -1, -0.5, 0.1,
0.5, 0.9, 0.999, 1} (36,864 points). mpmath is asked only where a build answers NaN or the builds
answer differently, each point within a time limit (LIMIT seconds in the environment, default 4);
a point it does not settle in time or within 10^6 terms counts as unknown. For each build: its
NaNs where mpmath has a value (by region: the sign and size of each parameter and of x), its
NaNs where mpmath has none or is unknown; for the builds after the first, each answer that
differs from the first's, towards mpmath or away from it (in units in the last place, or a NaN
or infinity mended or made), and how many of those mpmath cannot check. With --list, each NaN
where mpmath has a value is listed with it.

usage: bench/hyp2f1_accuracy.py [--cpu K] [--jobs N] [--cache FILE] [--list] [velmo ...]
(default build/velmo; --cache keeps mpmath's answers between runs in FILE)
"""
import collections, math, multiprocessing, os, signal, sys, tempfile, json
from benchlib import run_script_on, take_option, take_flag
import mpmath as mp

here = os.path.dirname(os.path.abspath(__file__))
PARAMS = [s * v for v in (0.5, 1.5, 10.5, 1e3, 1e6, 1e9, 2.0 ** 31, 1e17) for s in (1, -1)]
XS = [-1e6, -10, -1, -0.5, 0.1, 0.5, 0.9, 0.999, 1]
POINTS = [(a, b, c, x) for a in PARAMS for b in PARAMS for c in PARAMS for x in XS]

def answers(velmo, cpu):
    d = tempfile.mkdtemp()
    script, out = os.path.join(d, "s.vm"), os.path.join(d, "o.txt")
    with open(script, "w") as f:
        f.write('f = fopen("%s", "w");\n' % out)
        for a, b, c, x in POINTS:
            f.write('fprintf(f, "%%.17g\\n", hyp2f1(%r, %r, %r, %r));\n' % (a, b, c, x))
        f.write("close(f);\n4242\n")
    run_script_on(velmo, script, cpu, 1200)
    vals = [float(l) for l in open(out)]
    os.remove(script); os.remove(out); os.rmdir(d)
    return vals

class Late(Exception):
    pass

def on_alarm(*_):
    raise Late()

def reference(point):
    """mpmath's 2F1 as a double (inf, -inf and 0 included), None where it has no value (a pole,
    a complex value), "late" where it does not settle within the time limit or its terms."""
    signal.signal(signal.SIGALRM, on_alarm)
    signal.alarm(int(os.environ.get("LIMIT", 4)))
    try:
        mp.mp.dps = 60
        v = mp.hyp2f1(*[mp.mpf(t) for t in point], maxterms=10**6)
        if isinstance(v, mp.mpc):
            return None if v.imag != 0 else float(v.real)
        return None if mp.isnan(v) else float(v)
    except (Late, mp.libmp.NoConvergence):
        return "late"
    except (ZeroDivisionError, ValueError, OverflowError):
        return None
    finally:
        signal.alarm(0)

def region(p):
    def size(v):
        s = "-" if v < 0 else "+"
        return s + ("small" if abs(v) < 100 else "big" if abs(v) < 1e8 else "huge")
    a, b, c, x = p
    xs = "x<=-1" if x <= -1 else "x<0" if x < 0 else "x=1" if x == 1 else "x<1"
    return " ".join(size(v) for v in (a, b, c)) + " " + xs

def ulps(got, want):
    if got == want: return 0.0
    if math.isnan(got) or math.isinf(got) or math.isinf(want): return math.inf
    return abs(got - want) / math.ulp(max(abs(want), 2.2250738585072014e-308))

def main():
    args = sys.argv[1:]
    cpu = int(take_option(args, "--cpu", min(os.sched_getaffinity(0))))
    jobs = int(take_option(args, "--jobs", 3))
    cache_file = take_option(args, "--cache", None)
    listed = take_flag(args, "--list")
    builds = args or [os.path.join(here, "..", "build", "velmo")]
    got = [answers(v, cpu) for v in builds]
    wanted = [i for i in range(len(POINTS))
              if any(math.isnan(g[i]) for g in got) or any(g[i] != got[0][i] and not (math.isnan(g[i]) and math.isnan(got[0][i])) for g in got)]
    cache = {}
    if cache_file and os.path.exists(cache_file):
        cache = {tuple(json.loads(k)): v for k, v in json.load(open(cache_file)).items()}
    todo = [POINTS[i] for i in wanted if POINTS[i] not in cache]
    with multiprocessing.Pool(jobs) as pool:
        for n, (p, r) in enumerate(zip(todo, pool.imap(reference, todo, chunksize=1))):
            cache[p] = r
            if cache_file and (n % 200 == 199 or n == len(todo) - 1):
                json.dump({json.dumps(k): v for k, v in cache.items()}, open(cache_file, "w"))
    for v, g in zip(builds, got):
        nan_with_value, nan_without = collections.Counter(), collections.Counter()
        for i in wanted:
            if not math.isnan(g[i]): continue
            r = cache[POINTS[i]]
            if r is None or r == "late": nan_without["none" if r is None else "late"] += 1
            else: nan_with_value[region(POINTS[i])] += 1
        print("%s: NaN where mpmath has a value: %d; NaN where it has none: %d, unknown: %d" %
              (v, sum(nan_with_value.values()), nan_without["none"], nan_without["late"]))
        for reg, n in nan_with_value.most_common(12): print("   %5d  %s" % (n, reg))
        if listed:
            for i in wanted:
                r = cache[POINTS[i]]
                if math.isnan(g[i]) and r is not None and r != "late":
                    print("   %r: mpmath %r" % (POINTS[i], r))
        if g is got[0]: continue
        moves = collections.Counter(); worse = []
        for i in wanted:
            old, new, r = got[0][i], g[i], cache[POINTS[i]]
            if old == new or (math.isnan(old) and math.isnan(new)): continue
            if r is None or r == "late": moves["changed where mpmath has no value"] += 1; continue
            eo, en = ulps(old, r), ulps(new, r)
            if math.isnan(old): eo = math.inf
            if en < eo or (en == eo == 0): moves["towards"] += 1
            elif en == eo: moves["as far"] += 1; worse.append((POINTS[i], old, new, r))
            else: moves["away"] += 1; worse.append((POINTS[i], old, new, r))
            moves["now within " + next(k for b, k in ((1, "1 ulp"), (16, "16 ulp"), (2**20, "2^20 ulp"), (math.inf, "more")) if en <= b)] += 1
        print("   changed from the first: %s" % dict(moves))
        for w in worse[:20]: print("   not towards:", w)

if __name__ == "__main__":
    main()
