#!/usr/bin/env python3
"""Times workloads typed at the real console, wall clock, beside Lua 5.4 when it is installed.

Each Velmo workload is typed in full at the prompt of one running console; the time runs
from the Enter key to the display of its closing value (4242). Lua runs each workload as a
program of its own (start-up included). Prints one line per workload and the ratio.

usage: bench/run.py [--cpu] [path/to/velmo] [workload-name ...]   (default build/velmo, every workload)

--cpu counts processor seconds (user + system) instead of wall time: steadier on a machine
that is busy with other work, though caches shared with that work still slow both sides.
"""
import os, pty, select, shutil, subprocess, sys, time

here = os.path.dirname(os.path.abspath(__file__))
args = sys.argv[1:]
cpu = "--cpu" in args
if cpu:
    args.remove("--cpu")
velmo = args.pop(0) if args and os.sep in args[0] else os.path.join(here, "..", "build", "velmo")
wanted = set(args)

def workloads():
    for line in open(os.path.join(here, "workloads.txt")):
        if line.startswith("#") or not line.strip():
            continue
        parts = [p.strip() for p in line.split("|")]
        if not wanted or parts[0] in wanted:
            yield parts[0], parts[1], parts[2] if len(parts) > 2 else ""

def read_until(fd, marker, limit):
    buf, end = b"", time.perf_counter() + limit
    while marker not in buf:
        r, _, _ = select.select([fd], [], [], max(0.0, end - time.perf_counter()))
        if not r:
            raise TimeoutError("no %r within %g s" % (marker, limit))
        buf += os.read(fd, 65536)
    return buf

def drain(fd, quiet=0.05):
    while select.select([fd], [], [], quiet)[0]:
        os.read(fd, 65536)

pid, fd = pty.fork()
if pid == 0:
    os.environ["TERM"] = "xterm"
    os.environ["HOME"] = "/nonexistent-velmo-bench"
    os.execv(velmo, [velmo])
read_until(fd, b">> ", 10)
drain(fd)

def cpu_seconds(p):
    fields = open("/proc/%d/stat" % p).read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")

def children_cpu():
    r = os.times()
    return r.children_user + r.children_system

lua = shutil.which("lua5.4")
print("%-10s %10s %10s %7s" % ("workload", "velmo s", "lua5.4 s", "ratio"))
for name, cmd, luacode in workloads():
    os.write(fd, cmd.encode())
    drain(fd)
    t0 = cpu_seconds(pid) if cpu else time.perf_counter()
    os.write(fd, b"\r")
    read_until(fd, b"4242", 600)
    tv = (cpu_seconds(pid) if cpu else time.perf_counter()) - t0
    drain(fd)
    tl = None
    if lua and luacode:
        t0 = children_cpu() if cpu else time.perf_counter()
        subprocess.run([lua, "-e", luacode], check=True)
        tl = (children_cpu() if cpu else time.perf_counter()) - t0
    print("%-10s %10.3f %10s %7s" % (name, tv, "%.3f" % tl if tl else "-", "%.2f" % (tv / tl) if tl else "-"),
          flush=True)

os.write(fd, b"exit\r")
try:
    while os.read(fd, 65536):
        pass
except OSError:
    pass
os.waitpid(pid, 0)
