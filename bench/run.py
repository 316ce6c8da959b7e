#!/usr/bin/env python3
"""Times workloads typed at the real console, wall clock, beside Lua 5.4 when it is installed.

Each Velmo workload is typed in full at the prompt of one running console; the time runs
from the Enter key to the display of its closing value (4242). Lua runs each workload as a
program of its own (start-up included). Prints one line per workload and the ratio.

usage: bench/run.py [--cpu] [--runs N] [path/to/velmo] [workload-name ...]
       (default build/velmo, every workload, 5 runs)
       bench/run.py --programs [--runs N] [path/to/velmo] [program-name ...]
       (the programs of bench/programs/, 3 runs)

Each workload runs N times on both sides and the fastest run counts. The driver and both
programs are held to one processor: on a virtual machine some processors run at half speed
while a neighbour is busy, and a comparison is only fair on the same one.

--cpu counts processor seconds (user + system) instead of wall time: steadier on a machine
that is busy with other work, though caches shared with that work still slow both sides.

--programs runs the programs of bench/programs/ instead: NAME.vm and NAME.lua do the same work
the plain way, each leaving a text `check` of its result. Velmo runs the script with run(...)
at the console; each side times its work with its own processor clock (clock() and os.clock()),
so Lua's start-up is left out. A check that differs between the two sides stops the driver.
A program with a Python twin (NAME.py, timed the same way by time.process_time) runs beside
the two, and its ratio is Velmo's time over the faster of Lua and Python.
"""
import os, re, select, shutil, signal, subprocess, sys, time
import benchlib
from benchlib import read_until

here = os.path.dirname(os.path.abspath(__file__))
args = sys.argv[1:]
cpu = benchlib.take_flag(args, "--cpu")
programs = benchlib.take_flag(args, "--programs")
runs = 3 if programs else 5
if "--runs" in args:
    i = args.index("--runs")
    runs = max(1, int(args[i + 1]))
    del args[i:i + 2]
os.sched_setaffinity(0, {min(os.sched_getaffinity(0))})
velmo = args.pop(0) if args and os.sep in args[0] else os.path.join(here, "..", "build", "velmo")
wanted = set(args)

def workloads():
    for line in open(os.path.join(here, "workloads.txt")):
        if line.startswith("#") or not line.strip():
            continue
        parts = [p.strip() for p in line.split("|")]
        if not wanted or parts[0] in wanted:
            yield parts[0], parts[1], parts[2] if len(parts) > 2 else ""


def drain(fd, quiet=0.05):
    while select.select([fd], [], [], quiet)[0]:
        os.read(fd, 65536)

def start_console():
    pid, fd = benchlib.start_console(velmo)
    drain(fd)
    return pid, fd

def stop_console(pid, fd):
    os.kill(pid, signal.SIGKILL)
    os.waitpid(pid, 0)
    os.close(fd)

pid, fd = None, None

def cpu_seconds(p):
    fields = open("/proc/%d/stat" % p).read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")

def children_cpu():
    r = os.times()
    return r.children_user + r.children_system

lua = shutil.which("lua5.4")
python = shutil.which("python3")
serial = 0

def twin_run(interpreter, path, name, cv):
    """Runs a twin program; answers its time, stopping the driver when its check differs."""
    r = subprocess.run([interpreter, path], check=True, capture_output=True, text=True).stdout
    m = re.search(r"@@(.*?)\|([0-9.]+)@@", r)
    if m.group(1) != cv:
        stop_console(pid, fd)
        sys.exit("%s: velmo's check %r, %s's %r" % (name, cv, os.path.basename(interpreter), m.group(1)))
    return float(m.group(2))

def run_programs():
    global serial, pid, fd
    folder = os.path.join(here, "programs")
    result = "/tmp/velmo-bench-%d.txt" % os.getpid()
    names = sorted(f[:-3] for f in os.listdir(folder) if f.endswith(".vm"))
    print("%-10s %10s %10s %10s %7s  %s" % ("program", "velmo s", "lua5.4 s", "python s", "ratio", "check"))
    for name in names:
        if wanted and name not in wanted:
            continue
        vm, lf = os.path.join(folder, name + ".vm"), os.path.join(folder, name + ".lua")
        pf = os.path.join(folder, name + ".py")
        tv = tl = tp = None
        # A console of its own: variables one program leaves (a loop counter keeps its domain)
        # would change what the next one does.
        pid, fd = start_console()
        for _ in range(runs):
            serial += 1
            # The console redraws only the cells that change, so the result goes through a file.
            cmd = ('check = "unset"; bench_t0 = clock(); run("%s"); bench_t = etime(bench_t0); '
                   'bench_f = fopen("%s", "w"); writeline(bench_f, sprintf("%%s|%%.6f", check, bench_t)); '
                   'close(bench_f); 424200 + %d' % (vm, result, serial))
            os.write(fd, cmd.encode())
            drain(fd)
            os.write(fd, b"\r")
            read_until(fd, b"%d" % (424200 + serial), 600)
            cv, t = open(result).read().strip().rsplit("|", 1)
            os.remove(result)
            t = float(t)
            tv = t if tv is None else min(tv, t)
            drain(fd)
            if lua:
                t = twin_run(lua, lf, name, cv)
                tl = t if tl is None else min(tl, t)
            if python and os.path.exists(pf):
                t = twin_run(python, pf, name, cv)
                tp = t if tp is None else min(tp, t)
        stop_console(pid, fd)
        peers = [x for x in (tl, tp) if x]
        print("%-10s %10.3f %10s %10s %7s  %s" % (name, tv, "%.3f" % tl if tl else "-", "%.3f" % tp if tp else "-",
                                                  "%.2f" % (tv / min(peers)) if peers else "-", cv), flush=True)
    if os.path.exists(result):
        os.remove(result)

if programs:
    run_programs()
else:
    pid, fd = start_console()
if not programs:
    print("%-10s %10s %10s %7s" % ("workload", "velmo s", "lua5.4 s", "ratio"))
for name, cmd, luacode in ([] if programs else workloads()):
    tv = tl = None
    for _ in range(runs):
        # Each run closes with a number of its own, typed as a sum: neither the echo of the
        # command nor an earlier result, which the console draws again when it scrolls,
        # shows the number the driver waits for.
        serial += 1
        typed = cmd[:-4] + "424200 + %d" % serial if cmd.endswith("4242") else cmd
        os.write(fd, typed.encode())
        drain(fd)
        t0 = cpu_seconds(pid) if cpu else time.perf_counter()
        os.write(fd, b"\r")
        read_until(fd, b"%d" % (424200 + serial), 600)
        t = (cpu_seconds(pid) if cpu else time.perf_counter()) - t0
        tv = t if tv is None else min(tv, t)
        drain(fd)
        if lua and luacode:
            t0 = children_cpu() if cpu else time.perf_counter()
            subprocess.run([lua, "-e", luacode], check=True)
            t = (children_cpu() if cpu else time.perf_counter()) - t0
            tl = t if tl is None else min(tl, t)
    print("%-10s %10.3f %10s %7s" % (name, tv, "%.3f" % tl if tl else "-", "%.2f" % (tv / tl) if tl else "-"),
          flush=True)

if not programs:
    benchlib.end_console(pid, fd)
