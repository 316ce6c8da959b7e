#!/usr/bin/env python3
"""Resident memory of a session after what a user drops or keeps, read from /proc beside the same
steps in Python with NumPy (the peer; skipped where NumPy is missing).

Rows:
- at the prompt: the session as started;
- the peak during a loop of 10^6 caught errors, each caught while values made earlier in its
  statement were pending (for k = 1:N / try / y = {sprintf("%d", k), [1, 2] * [3, 4]}; / catch
  anything / z = 1; / end / end), and the resident memory after it, beside Python's try/except
  (it held 501 bytes a pass until the command ended once: 0.5 GB here);
- after dropping a 512 MB matrix: A = rand(8192, 8192), then A = 0; the pools keep no buffer past
  64 MB, so this should be back near the start;
- a chain of 10^4 classes held: each class's base the one before, each setting one of three
  inherited fields; each class holds its own definition and shares its base's, so the chain
  costs some kilobytes a class (it held n^2 / 2 copies once: gigabytes);
- after dropping the chain;
- two peaks of small values made and dropped, each a command of its own: a list of 3x10^6
  small matrices ([k, k + 1]) and a table of 2x10^6 number keys each holding a small matrix,
  some 350 MB each, resident while held and after dropping, beside Python's list and dict of
  lists (the pools once kept up to 256 MB idle between commands, and never gave back the last
  growths of a bucket that grew past 64 times: 111 MB of the list); and a smaller one, a list of
  10^6 numbers (some 100 MB), held, dropped, and after the next line, which never needs its
  records (the pools keep what a line freed for the same line typed again, and give back what a
  line never needed as it ends: the list stayed resident for the session while the pools kept
  128 MB idle over the least they had held).

Then the bytes an entry of a container takes, the resident growth over the entries, beside
Python's dict and set of the same keys: a hash table of 10^6 number keys i*7 + 0.5 filled by
a loop, and a set of those numbers filled by S.add; 10^6 small tables of two entries in a list
(the bytes a table takes, beside Python's dict and Lua's table); and the bytes an object takes, beside Python's
and Lua's: 10^6 objects of a class of three fields in a list, one field of each set to i + 0.5,
as many made by a constructor given the three numbers (P.new(i, 2 * i, 3)), as many again
whose class inherits the three fields through three levels of bases, and 10^6 structures of two
numbers ({x = i, y = 2 * i}) beside Python's instance of a class of two fields and Lua's table.

usage: bench/memory.py [path/to/velmo]   (default build/velmo)"""
import os, shutil, subprocess, sys, tempfile, time
from benchlib import start_console, end_console, read_until

here = os.path.dirname(os.path.abspath(__file__))
velmo = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "build", "velmo")
CLASSES = 10000


def status_mb(pid, field):
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            if line.startswith(field + ":"):
                return int(line.split()[1]) / 1024.0
    return float("nan")


def resident_mb(pid):
    return status_mb(pid, "VmRSS")


def peak_mb(pid):
    return status_mb(pid, "VmHWM")


CAUGHT = 1000000
CAUGHT_LOOP = ('for k = 1:%d\rtry\ry = {sprintf("%%d", k), [1, 2] * [3, 4]};\rcatch anything\rz = 1;\r'
               'end\rend; 4100 + 144' % CAUGHT)


def run(fd, command, marker, limit=600):
    """Types the command and waits for the marker it shows."""
    os.write(fd, (command + "\r").encode())
    read_until(fd, marker.encode(), limit)
    time.sleep(1.0)  # the room goes back as the line ends, after its last value is shown


def class_chain(path):
    with open(path, "w") as f:
        f.write("mb_c = class\n  f0 = 0\n  f1 = 0\n  f2 = 0\nend;\n")
        for k in range(1, CLASSES):
            f.write("mb_c = class\n  base = mb_c\n  f%d = %d\nend;\n" % (k % 3, k))
        f.write("mb_o = mb_c.new(); mb_done = 4000 + 242\n")


def velmo_rows():
    rows = []
    pid, fd = start_console(velmo)
    rows.append(("at the prompt", resident_mb(pid)))
    run(fd, CAUGHT_LOOP, "4244", 1200)
    rows.append(("peak during 10^6 caught errors", peak_mb(pid)))
    rows.append(("after the caught errors", resident_mb(pid)))
    run(fd, "A = rand(8192, 8192); A = 0; 4100 + 142", "4242")
    rows.append(("after dropping a 512 MB matrix", resident_mb(pid)))
    with tempfile.TemporaryDirectory() as d:
        script = os.path.join(d, "chain.vm")
        class_chain(script)
        run(fd, 'run("%s")' % script, "4242", 1200)
    rows.append(("a chain of %d classes held" % CLASSES, resident_mb(pid)))
    run(fd, "mb_o = 0; mb_c = 0; 4100 + 143", "4243")
    rows.append(("after dropping the chain", resident_mb(pid)))
    for name, make, drop, _ in PEAKS:
        run(fd, make + "; 4100 + 144", "4244", 600)
        rows.append((name + " held", resident_mb(pid)))
        run(fd, drop + "; 4100 + 145", "4245")
        rows.append((name + " dropped", resident_mb(pid)))
        run(fd, "4100 + 146", "4246")
        rows.append((name + " after the next line", resident_mb(pid)))
    end_console(pid, fd)
    return rows


# Peaks of small values: the name, Velmo's command making it and the one dropping it, and the
# same in Python.
PEAKS = [
    ("list of 3x10^6 [k, k + 1]",
     "mb_L = newlist(0); for k = 1:3000000, mb_L.append([k, k + 1]); end", "mb_L = 0",
     "v = []\nfor k in range(1, 3000001):\n    v.append([k, k + 1])\n"),
    ("table of 2x10^6 keys => [k, k]",
     "mb_T = {-1 => 0}; for k = 1:2000000, mb_T@(k + 0.5) = [k, k]; end", "mb_T = 0",
     "v = {-1: 0}\nfor k in range(1, 2000001):\n    v[k + 0.5] = [k, k]\n"),
    ("list of 10^6 numbers",
     "mb_N = newlist(0); for k = 1:1000000, mb_N.append(k + 0.5); end", "mb_N = 0",
     "v = []\nfor k in range(1, 1000001):\n    v.append(k + 0.5)\n"),
]

ENTRIES = 1000000
CONTAINERS = [
    ("hash table of 10^6 number keys",
     "mb_h = {-1 => 0};\nfor mb_i = 1:%d\n  mb_h@(mb_i * 7 + 0.5) = mb_i;\nend\nmb_done = 4000 + 242\n" % ENTRIES,
     "h = {-1: 0}\nfor i in range(1, %d + 1):\n    h[i * 7 + 0.5] = i\n" % ENTRIES),
    ("set of 10^6 numbers",
     "mb_s = {-1};\nfor mb_i = 1:%d\n  mb_s.add(mb_i * 7 + 0.5);\nend\nmb_done = 4000 + 242\n" % ENTRIES,
     "s = {-1}\nfor i in range(1, %d + 1):\n    s.add(i * 7 + 0.5)\n" % ENTRIES),
    ("table of 2 number keys",
     "mb_l = newlist(0);\nfor mb_i = 1:%d\n  mb_l.append({1 => mb_i, 2 => mb_i + 0.5});\nend\nmb_done = 4000 + 242\n" % ENTRIES,
     "l = []\nfor i in range(1, %d + 1):\n    l.append({1: i, 2: i + 0.5})\n" % ENTRIES,
     "local l = {}\nfor i = 1, %d do\n  l[#l + 1] = {[1] = i, [2] = i + 0.5}\nend\n" % ENTRIES),
    ("object of 3 fields",
     "mb_P = class\n  x = 0\n  y = 0\n  z = 0\nend;\nmb_l = newlist(0);\nfor mb_i = 1:%d\n"
     "  mb_p = mb_P.new();\n  mb_p.y = mb_i + 0.5;\n  mb_l.append(mb_p);\nend\nmb_done = 4000 + 242\n" % ENTRIES,
     "class P:\n    def __init__(self):\n        self.x = 0\n        self.y = 0\n        self.z = 0\n"
     "l = []\nfor i in range(1, %d + 1):\n    p = P()\n    p.y = i + 0.5\n    l.append(p)\n" % ENTRIES,
     "local P = {}\nP.__index = P\nlocal l = {}\nfor i = 1, %d do\n"
     "  local p = setmetatable({x = 0, y = 0, z = 0}, P)\n  p.y = i + 0.5\n  l[#l + 1] = p\nend\n" % ENTRIES),
    ("object of 3 fields by its constructor",
     "mb_P = class\n  x = 0\n  y = 0\n  z = 0\n  new = function (x, y, z) -> o\n  end\nend;\nmb_l = newlist(0);\n"
     "for mb_i = 1:%d\n  mb_l.append(mb_P.new(mb_i, 2 * mb_i, 3));\nend\nmb_done = 4000 + 242\n" % ENTRIES,
     "class P:\n    def __init__(self, x, y, z):\n        self.x = x\n        self.y = y\n        self.z = z\n"
     "l = []\nfor i in range(1, %d + 1):\n    l.append(P(i, 2 * i, 3))\n" % ENTRIES,
     "local P = {}\nP.__index = P\nfunction P.new(x, y, z) return setmetatable({x = x, y = y, z = z}, P) end\n"
     "local l = {}\nfor i = 1, %d do\n  l[#l + 1] = P.new(i, 2 * i, 3)\nend\n" % ENTRIES),
    ("object of 3 fields, 3 bases up",
     "mb_B = class\n  x = 0\n  y = 0\n  z = 0\nend;\nmb_M = class\n  base = mb_B\nend;\n"
     "mb_U = class\n  base = mb_M\nend;\nmb_L = class\n  base = mb_U\nend;\nmb_l = newlist(0);\n"
     "for mb_i = 1:%d\n  mb_p = mb_L.new();\n  mb_p.y = mb_i + 0.5;\n  mb_l.append(mb_p);\nend\n"
     "mb_done = 4000 + 242\n" % ENTRIES,
     "class B:\n    def __init__(self):\n        self.x = 0\n        self.y = 0\n        self.z = 0\n"
     "class M(B): pass\nclass U(M): pass\nclass L(U): pass\n"
     "l = []\nfor i in range(1, %d + 1):\n    p = L()\n    p.y = i + 0.5\n    l.append(p)\n" % ENTRIES,
     "local B = {}\nB.__index = B\nlocal M = setmetatable({}, B)\nM.__index = M\n"
     "local U = setmetatable({}, M)\nU.__index = U\nlocal L = setmetatable({}, U)\nL.__index = L\n"
     "local l = {}\nfor i = 1, %d do\n"
     "  local p = setmetatable({x = 0, y = 0, z = 0}, L)\n  p.y = i + 0.5\n  l[#l + 1] = p\nend\n" % ENTRIES),
    ("structure of 2 number fields",
     "mb_l = newlist(0);\nfor mb_i = 1:%d\n  mb_l.append({x = mb_i, y = 2 * mb_i});\nend\nmb_done = 4000 + 242\n" % ENTRIES,
     "class S:\n    def __init__(self, x, y):\n        self.x = x\n        self.y = y\n"
     "l = []\nfor i in range(1, %d + 1):\n    l.append(S(i, 2 * i))\n" % ENTRIES,
     "local l = {}\nfor i = 1, %d do\n  l[#l + 1] = {x = i, y = 2 * i}\nend\n" % ENTRIES),
]


def lua_bytes(code):
    """Bytes an entry in Lua 5.4, from its own count of the memory it holds; None without Lua."""
    lua = shutil.which("lua5.4")
    if not code or not lua:
        return None
    whole = ("collectgarbage(); collectgarbage('stop'); local k0 = collectgarbage('count')\n" + code +
             "collectgarbage(); print((collectgarbage('count') - k0) * 1024 / %d)\n" % ENTRIES)
    try:
        out = subprocess.run([lua, "-e", whole], capture_output=True, text=True, timeout=120)
        return float(out.stdout) if out.returncode == 0 else None
    except (OSError, subprocess.TimeoutExpired, ValueError):
        return None


def container_rows():
    """Bytes per entry: Velmo's, and Python's and Lua's where they run."""
    rows = []
    for name, vm, py, *lua in CONTAINERS:
        pid, fd = start_console(velmo)
        with tempfile.TemporaryDirectory() as d:
            script = os.path.join(d, "fill.vm")
            with open(script, "w") as f:
                f.write(vm)
            r0 = resident_mb(pid)
            run(fd, 'run("%s")' % script, "4242", 600)
            ours = (resident_mb(pid) - r0) * 1048576 / ENTRIES
        end_console(pid, fd)
        code = ("def rss():\n"
                "    for l in open('/proc/self/status'):\n"
                "        if l.startswith('VmRSS:'): return int(l.split()[1]) * 1024\n"
                "r0 = rss()\n" + py + "print((rss() - r0) / %d)\n" % ENTRIES)
        try:
            out = subprocess.run([sys.executable, "-c", code], capture_output=True, text=True, timeout=120)
            theirs = float(out.stdout) if out.returncode == 0 else None
        except (OSError, subprocess.TimeoutExpired, ValueError):
            theirs = None
        rows.append((name, ours, theirs, lua_bytes(lua[0] if lua else None)))
    return rows


def python_with_numpy():
    """This interpreter where it has NumPy, else the system's (where Debian's NumPy goes)."""
    try:
        import numpy  # noqa: F401
        return sys.executable
    except ImportError:
        return shutil.which("python3", path="/usr/bin") or sys.executable


def numpy_rows():
    code = (
        "import numpy as np, sys\n"
        "def rss():\n"
        "    for l in open('/proc/self/status'):\n"
        "        if l.startswith('VmRSS:'): return int(l.split()[1]) / 1024.0\n"
        "r0 = rss()\n"
        "a = np.random.rand(8192, 8192); a = 0\n"
        "print('%.1f %.1f' % (r0, rss()))\n")
    try:
        out = subprocess.run([python_with_numpy(), "-c", code], capture_output=True, text=True, timeout=120)
    except (OSError, subprocess.TimeoutExpired):
        return None
    if out.returncode != 0:
        return None
    start, dropped = (float(x) for x in out.stdout.split())
    return {"at the prompt": start, "after dropping a 512 MB matrix": dropped}


def python_caught_rows():
    code = (
        "import resource\n"
        "def rss():\n"
        "    for l in open('/proc/self/status'):\n"
        "        if l.startswith('VmRSS:'): return int(l.split()[1]) / 1024.0\n"
        "for k in range(1, %d + 1):\n"
        "    try:\n"
        "        y = {'%%d' %% k, [1, 2][5]}\n"
        "    except Exception:\n"
        "        z = 1\n"
        "print('%%.1f %%.1f' %% (resource.getrusage(resource.RUSAGE_SELF).ru_maxrss / 1024.0, rss()))\n" % CAUGHT)
    out = subprocess.run([sys.executable, "-c", code], capture_output=True, text=True, timeout=600)
    if out.returncode != 0:
        return {}
    peak, after = (float(x) for x in out.stdout.split())
    return {"peak during 10^6 caught errors": peak, "after the caught errors": after}


def python_peak_rows():
    rows = {}
    for name, _, _, py in PEAKS:
        code = ("def rss():\n"
                "    for l in open('/proc/self/status'):\n"
                "        if l.startswith('VmRSS:'): return int(l.split()[1]) / 1024.0\n" + py +
                "held = rss()\nv = 0\nprint('%.1f %.1f' % (held, rss()))\n")
        out = subprocess.run([sys.executable, "-c", code], capture_output=True, text=True, timeout=600)
        if out.returncode == 0:
            held, dropped = (float(x) for x in out.stdout.split())
            rows[name + " held"] = held
            rows[name + " dropped"] = dropped
            rows[name + " after the next line"] = dropped
    return rows


peer = numpy_rows()
pyrows = python_caught_rows()
pyrows.update(python_peak_rows())
for name, mb in velmo_rows():
    line = "%-36s velmo %8.1f MB resident" % (name, mb)
    if peer and name in peer:
        line += "   NumPy %8.1f MB" % peer[name]
    if name in pyrows:
        line += "   Python %8.1f MB" % pyrows[name]
    print(line)
for name, ours, theirs, lua_ in container_rows():
    line = "%-36s velmo %8.1f bytes an entry" % (name, ours)
    if theirs is not None:
        line += "   Python %8.1f" % theirs
    if lua_ is not None:
        line += "   Lua %8.1f" % lua_
    print(line)
