#!/usr/bin/env python3
"""Start-up to the first prompt (">>", its space drawn apart) in a pseudo-terminal, median of ten
runs; target under 10 ms.

usage: bench/startup.py [path/to/velmo]"""
import os, pty, time, sys, select
velmo = sys.argv[1] if len(sys.argv) > 1 else "build/velmo"
runs = 10
ts = []
for _ in range(runs):
    t0 = time.perf_counter()
    pid, fd = pty.fork()
    if pid == 0:
        os.environ['TERM'] = 'xterm'
        os.execv(velmo, [velmo])
    buf = b''
    while b'>>' not in buf:
        r, _, _ = select.select([fd], [], [], 2)
        if not r: break
        buf += os.read(fd, 65536)
    ts.append(time.perf_counter() - t0)
    os.write(fd, b'exit\r')
    try:
        while os.read(fd, 65536): pass
    except OSError: pass
    os.waitpid(pid, 0)
print("start-up to prompt: median %.1f ms" % (sorted(ts)[len(ts)//2] * 1000))
