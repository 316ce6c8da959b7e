#!/usr/bin/env python3
"""Time per call of a script function inside int1d and dsolve against the same calls made by a
script loop (bench/integrate.vm), typed at the real console; the ratios should stay within
about 1.5. Also dsolve's table of every step against its final form over the same steps: the
table's rows should cost little beside the calls (ratio near 1).

usage: bench/integrate.py [path/to/velmo]   (default build/velmo)
"""
import os, re, select, sys, time
from benchlib import end_console, read_until, start_console

here = os.path.dirname(os.path.abspath(__file__))
velmo = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "build", "velmo")


pid, fd = start_console(velmo)
os.write(fd, ('run("%s")\r' % os.path.join(here, "integrate.vm")).encode())
out = read_until(fd, b"4242", 600).decode(errors="replace")
# The console draws its text between escape sequences, a word at a time.
text = re.sub(r"\x1b[()][A-Za-z0-9]|\x1b\[[0-9;?]*[A-Za-z]", " ", out)
text = re.sub(r"\s+", " ", text)
pattern = (r"(int1d|dsolve \w+) ([0-9.]+) us ?/ ?call ?, (loop|final) ([0-9.]+) us ?/ ?call ?, ratio ([0-9.]+)")
for what, inside, peer, other, ratio in re.findall(pattern, text):
    print("%-16s %8s us/call   %-5s %8s us/call   ratio %s" % (what, inside, peer, other, ratio))
end_console(pid, fd)
