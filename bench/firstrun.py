#!/usr/bin/env python3
"""The first run of a program in a fresh console beside the next two: wall time of each run, the
first over the best of the others, and the minor page faults each run took (read from /proc);
beside them, Lua 5.4's time for the same program in a fresh process (its twin NAME.lua, on the
same processor), and the first run over it.

A first run pays for the memory it touches for the first time (each 4 KB page a fault, on a
virtual machine tens of microseconds); later runs find that memory kept by the heap. A gap with
few faults lies elsewhere (values or code met for the first time).

usage: bench/firstrun.py [--velmo path/to/velmo] [--cpu N] [name ...]
       (default build/velmo, processor 6, every bench/programs/NAME.vm)"""
import os, re, select, shutil, subprocess, sys, tempfile
from benchlib import start_console, end_console, read_until, take_option

here = os.path.dirname(os.path.abspath(__file__))
args = sys.argv[1:]
velmo = take_option(args, "--velmo", os.path.join(here, "..", "build", "velmo"))
cpu = int(take_option(args, "--cpu", "6"))
folder = os.path.join(here, "programs")
names = args or sorted(f[:-3] for f in os.listdir(folder) if f.endswith(".vm"))
RUNS = 3
lua = shutil.which("lua5.4")


def drain(fd):
    while select.select([fd], [], [], 0.05)[0]:
        os.read(fd, 65536)


def lua_time(name):
    """Lua's own clock for the program's twin, a fresh process held to the same processor."""
    twin = os.path.join(folder, name + ".lua")
    if not lua or not os.path.exists(twin):
        return None
    out = subprocess.run(["taskset", "-c", str(cpu), lua, twin], check=True,
                         capture_output=True, text=True).stdout
    m = re.search(r"@@(.*?)\|([0-9.]+)@@", out)
    return float(m.group(2)) if m else None


def minor_faults(pid):
    with open("/proc/%d/stat" % pid) as f:
        return int(f.read().rsplit(")", 1)[1].split()[7])


with tempfile.TemporaryDirectory() as tmp:
    result = os.path.join(tmp, "t.txt")
    for name in names:
        os.sched_setaffinity(0, {cpu})
        pid, fd = start_console(velmo)
        drain(fd)
        times, faults = [], []
        for run in range(RUNS):
            marker = 424200 + run
            cmd = ('bench_t0 = clock(); run("%s/%s.vm"); bench_t = etime(bench_t0); '
                   'f = fopen("%s", "w"); writeline(f, sprintf("%%.6f", bench_t)); close(f); %d'
                   % (folder, name, result, marker))
            before = minor_faults(pid)
            os.write(fd, cmd.encode())
            drain(fd)
            os.write(fd, b"\r")
            read_until(fd, b"%d" % marker, 600)
            faults.append(minor_faults(pid) - before)
            with open(result) as f:
                times.append(float(f.read()))
            drain(fd)
        end_console(pid, fd)
        tl = lua_time(name)
        print("%-12s %s  first/best %.2f  faults %s  lua %s" %
              (name, " ".join("%.3f" % t for t in times), times[0] / min(times[1:]),
               " ".join(str(n) for n in faults),
               "%.3f first/lua %.2f" % (tl, times[0] / tl) if tl else "-"), flush=True)
