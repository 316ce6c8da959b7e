#!/usr/bin/env python3
"""Calls hyperg on a grid of hostile arguments, a, b and x each in {+-1e17, +-2147483647.5, +-1e9,
+-1e300, +-2^53, +-0.5, +-1e-300} (2744 calls), each in a console of its own held to one processor
and ended after LIMIT seconds (environment, default 20), so that a call that does not end costs
only its own answer. Prints the calls that did not end and the NaN answers, and with --mpmath
sorts those NaNs by mpmath's 1F1 (30 digits, each within the same limit): no value (b a pole),
a value, or unknown (not settled in time or within 10^6 terms); the NaNs where mpmath has a value
are listed with it, and with --list the unknown ones too. --cache keeps mpmath's answers between
runs in FILE.

usage: bench/hyperg_hostile.py [--cpu K] [--jobs N] [--mpmath] [--list] [--cache FILE] [velmo]
(default build/velmo)
"""
import json, math, multiprocessing, os, re, select, signal, sys, time
from benchlib import start_console_on, end_console, take_option, take_flag

here = os.path.dirname(os.path.abspath(__file__))
LIMIT = int(os.environ.get("LIMIT", 20))
VALUES = [s * v for v in (1e17, 2147483647.5, 1e9, 1e300, 2.0 ** 53, 0.5, 1e-300) for s in (1, -1)]
POINTS = [(a, b, x) for a in VALUES for b in VALUES for x in VALUES]
ANSWER = re.compile(rb"<<([-+0-9a-z.]+)>>")
ESCAPE = re.compile(rb"\x1b(\[[0-9;?]*[A-Za-z]|\([A-Z0-9])")  # the console's colours and moves

def answer(velmo, cpu, point):
    """The call's answer as text, or "late" where it did not end within LIMIT seconds."""
    pid, fd = start_console_on(velmo, cpu)
    os.write(fd, ('printf("<<%%.17g>>\\n", hyperg(%r, %r, %r))\r' % point).encode())
    end, buf = time.perf_counter() + LIMIT, b""
    while not ANSWER.search(ESCAPE.sub(b"", buf)):
        ready, _, _ = select.select([fd], [], [], max(0.0, end - time.perf_counter()))
        if not ready:
            os.kill(pid, signal.SIGKILL)
            os.waitpid(pid, 0)
            os.close(fd)
            return "late"
        buf += os.read(fd, 65536)
    end_console(pid, fd)
    os.close(fd)
    return ANSWER.search(ESCAPE.sub(b"", buf)).group(1).decode()

class Late(Exception):
    pass

def on_alarm(*_):
    raise Late()

def reference(point):
    """mpmath's 1F1 as text, "none" at a pole of b, "late" where it does not settle."""
    a, b, x = point
    if b <= 0 and b == math.floor(b):
        return "none"
    signal.signal(signal.SIGALRM, on_alarm)
    signal.alarm(LIMIT)
    try:
        import mpmath as mp
        mp.mp.dps = 30
        return mp.nstr(mp.hyp1f1(mp.mpf(a), mp.mpf(b), mp.mpf(x), maxterms=10**6), 17)
    except (Late, Exception):
        return "late"
    finally:
        signal.alarm(0)

def main():
    args = sys.argv[1:]
    cpu = int(take_option(args, "--cpu", min(os.sched_getaffinity(0))))
    jobs = int(take_option(args, "--jobs", 3))
    with_mpmath = take_flag(args, "--mpmath")
    listed = take_flag(args, "--list")
    cache_file = take_option(args, "--cache", None)
    velmo = args[0] if args else os.path.join(here, "..", "build", "velmo")
    got = {p: answer(velmo, cpu, p) for p in POINTS}
    late = [p for p in POINTS if got[p] == "late"]
    nans = [p for p in POINTS if got[p] in ("nan", "-nan")]
    print("%s: %d calls, %d did not end, %d NaN" % (velmo, len(POINTS), len(late), len(nans)))
    for p in late: print("   did not end:", p)
    if not with_mpmath: return
    refs = {}
    if cache_file and os.path.exists(cache_file):
        refs = {tuple(json.loads(k)): v for k, v in json.load(open(cache_file)).items()}
    todo = [p for p in nans if p not in refs]
    with multiprocessing.Pool(jobs, maxtasksperchild=1) as pool:
        refs.update(zip(todo, pool.map(reference, todo, chunksize=1)))
    if cache_file:
        json.dump({json.dumps(k): v for k, v in refs.items()}, open(cache_file, "w"))
    kinds = {k: [p for p in nans if (refs[p] if refs[p] in ("none", "late") else "value") == k]
             for k in ("none", "value", "late")}
    print("NaN where mpmath has no value: %d, a value: %d, unknown: %d" %
          tuple(len(kinds[k]) for k in ("none", "value", "late")))
    for p in kinds["value"]: print("   %r: mpmath %s" % (p, refs[p]))
    if listed:
        for p in kinds["late"]: print("   %r: unknown" % (p,))

if __name__ == "__main__":
    main()
