#!/usr/bin/env python3
"""Times how each builtin, method and operator's cost grows with its input, and flags those that
grow faster than their algorithm should.

Every builtin of src/library/builtins/builtin_list.h and every method row of
src/library/methods/methods_table.cpp is a row: a new builtin or method joins by itself, with the
default workload (the builtin of a real row of n numbers, expected linear) until CASES below says
better; SKIP names those that take no sized input or cannot run unattended. The operators are
the OPERATORS rows; reading code of n parts (statements, cases, arms, literal items, terms,
classes) is the CONSTRUCTS rows, one file per size. The kind axis crosses every kind of value
with the operations it takes (KINDS and KIND_OPS below): a new kind joins by one line. The
multiprecision functions run by precision instead, doubled from 1,024 to 65,536 bits
(PRECISION_OPS), each size while the one before took under 2 s.

Each row runs at n and 10n, and at 100n when 10n took under 50 ms; its growth exponents are the
log10 of the time ratios of one size to the next (a matrix's n is its element count). Sizes are
timed by Velmo's processor clock, one processor and one BLAS thread: the least time of at least
three runs (two where they take over a second), after one run untimed, the C library told to
keep the memory freed, so that the runs timed pay for no fresh pages. A row is flagged ">" when
it grows by more than 0.35 beyond its algorithm's exponent at every step. The set of n random
numbers (to_set) may be flagged on a busy machine: each member lands at a random place in a
table that outgrows the caches, and std::unordered_set grows as fast (bench/hash_c.cpp).

With --doubling the sizes are n, 2n, 4n, 8n and 16n, each while the one before took under 2 s.
The interrupt test's rows (tests/unit/interrupt_kinds_rows.inc) are some of the kind rows below,
written by tools/interrupt_kinds.py, which imports them from here.

With --texts it runs only the text rows timed beside Python's (TEXT_ROWS below); a whole run
prints them last.

With --console it times the console axis instead (CONSOLE_ROWS, below): processor time per
displayed line and per typed character in a tmux pane, beside cat's.

usage: bench/scaling.py [--cpu K] [--only SUBSTRING[,SUBSTRING...]] [--doubling] [--kinds] [--texts] [--console]
                        [path/to/velmo]
       (default build/velmo; prints one line per row, flagged rows last)
"""
import math, os, re, subprocess, sys, tempfile
from benchlib import run_script_on, take_flag, take_option
sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "tools"))
from builtin_list import builtin_names

here = os.path.dirname(os.path.abspath(__file__))
root = os.path.join(here, "..")
args = sys.argv[1:]
cpu = int(take_option(args, "--cpu", min(os.sched_getaffinity(0))))
only = take_option(args, "--only", "")
# --doubling: sizes n, 2n ... 16n, each while the one before took under 2 s, instead of n, 10n, 100n.
DOUBLING = take_flag(args, "--doubling")
SCALES = (1, 2, 4, 8, 16) if DOUBLING else (1, 10, 100)
# --kinds: the kind rows alone.
KINDS_ONLY = take_flag(args, "--kinds")
# --texts: the text rows beside Python's alone.
TEXTS_ONLY = take_flag(args, "--texts")
# --console: the console axis alone (see CONSOLE_ROWS).
CONSOLE_ONLY = take_flag(args, "--console")
velmo = args.pop(0) if args else os.path.join(root, "build", "velmo")

# The values a workload names, made before its timing at the size sc_n.
MAKE = {
    "v": "v = rand(1, sc_n);",
    "w": "w = rand(1, sc_n);",
    "p": "p = rand(1, sc_n) + 0.5;",
    "c": "c = rand(sc_n, 1);",
    "z": "z = rand(1, sc_n) + 1i * rand(1, sc_n);",
    "iv": 'iv = convert(round(rand(1, sc_n) * 1000), "Z");',
    "M": "sc_m = round(sqrt(sc_n)); M = rand(sc_m, sc_m) + sc_m * identity(sc_m);",
    "A": "sc_m = round(sqrt(sc_n)); A = rand(sc_m, sc_m); A = A * A' + sc_m * identity(sc_m);",
    "b": "b = rand(sc_m, 1);",
    "tx": 'tx = ceil(sc_n / 17) * "alpha beta gamma ";',
    "L": "L = newlist(0); for sc_k = 1:sc_n, L.append(sc_k); end",
    "S": "S = to_set(1:sc_n);",
    "S2": "S2 = to_set(sc_n / 2 + (1:sc_n));",
    "T": "T = {0 => 0}; for sc_k = 1:sc_n, T@sc_k = sc_k; end",
    # Objects (structures) and a table keyed by them.
    "O": "O = newlist(0); TO = {0 => 0}; for sc_k = 1:sc_n, O.append({v = sc_k}); TO@(O#sc_k) = sc_k; end",
    "sp": 'sc_t = band(sc_n, 1, 1); sc_t[\\] = 4; sc_t[\\, -1] = -1; sc_t[\\, 1] = -1; sp = convert(sc_t, "S");',
    "fl": 'fl = sprintf("%s/scaling_%d.txt", sc_dir, sc_n); sc_f = fopen(fl, "w"); fprintf(sc_f, "%s", sc_n * "x"); close(sc_f);',
    "im": 'sc_m = round(sqrt(sc_n)); im = convert(round(rand(sc_m, sc_m) * 1000), "Z");',
    # A column of n bytes (the digits of random numbers), as a file's read gives one.
    "by": 'sc_x = ""; for sc_k = 1:ceil(sc_n / 15), sc_x = sc_x + sprintf("%.13f", rand(1, 1)); end; '
          'sc_f = fopen(sprintf("%s/scaling_b.txt", sc_dir), "w"); fprintf(sc_f, "%s", sc_x); close(sc_f); '
          'sc_f = fopen(sprintf("%s/scaling_b.txt", sc_dir), "r"); by = sc_f.read(sc_n); close(sc_f);',
    # An automaton that passes on each value it is given, one a run.
    "au": "au = automaton\n    while 1 == 1\n      this.put(this.get()); stop\n    end\n  end;",
}

# Builtins and methods that take no sized input, or wait for a key, draw on the screen, sleep or
# read the console: not timed.
SKIP = {
    "trivial": "no input", "clock": "no input", "time": "no input", "etime": "two times",
    "poly": "no input", "pause": "waits for a key", "panic": "stops the command",
    "sleep": "sleeps", "run": "runs a file", "with": "runs a file", "readline": "reads the console",
    "exist": "a name", "matinfo": "display", "print": "display", "printf": "display",
    "disp": "display", "type": "kind only", "size": "shape only", "nrows": "shape only",
    "ncols": "shape only", "length": "shape only", "mode": "file mode", "status": "file status",
    "close": "a file", "fopen": "a file", "_class": "a class", "_obj": "an object",
    "_bf": "a function", "_uf": "a function", "int1d": "a function", "dsolve": "a function",
    "newpointer": "a pointer", "newptrset": "pointers", "newptrnset": "pointers",
    "cspline": "a spline's knots", "regexp": "a pattern", "regsub": "a pattern",
    "choose": "scalars", "factorial": "scalars", "beta": "scalars", "gcd": "scalars",
    "lcm": "scalars", "ellpj": "scalars",
}
SKIP_PREFIX = ("screen_",)

# name | values | timed expression | expected exponent | n
# A builtin may have several rows (name, name:2, ...); a method row is named kind.method; the
# operators are named by their sign.
CASES = """
rand        | -   | rand(1, sc_n)                 | 1   | 10000
jn          | v   | jn(2, v)                      | 1   | 10000
yn          | p   | yn(2, p)                      | 1   | 10000
jv          | v   | jv(1.5, v)                    | 1   | 10000
iv          | v   | iv(1.5, v)                    | 1   | 10000
hyperg      | v   | hyperg(1, 2, v)               | 1   | 10000
hyp2f1      | v   | hyp2f1(1, 2, 3, v / 2)        | 1   | 10000
ellie       | v   | ellie(0.5, v)                 | 1   | 10000
ellik       | v   | ellik(0.5, v)                 | 1   | 10000
igam        | v   | igam(2, v)                    | 1   | 10000
igamc       | v   | igamc(2, v)                   | 1   | 10000
igami       | v   | igami(2, v)                   | 1   | 10000
incbet      | v   | incbet(2, 3, v)               | 1   | 10000
incbi       | v   | incbi(2, 3, v)                | 1   | 10000
zeta        | p   | zeta(1, p + 1)                | 1   | 10000
cross       | -   | cross(rand(1, 3), rand(1, 3)) | 0   | 10000
abs         | v   | abs(v)                        | 1   | 10000
arg         | z   | arg(z)                        | 1   | 10000
atan2       | v w | atan2(v, w)                   | 1   | 10000
identity    | -   | identity(round(sqrt(sc_n)))   | 1   | 10000
symm        | -   | symm(round(sqrt(sc_n)))       | 1   | 10000
upper       | -   | upper(round(sqrt(sc_n)))      | 1   | 10000
lower       | -   | lower(round(sqrt(sc_n)))      | 1   | 10000
band        | -   | band(sc_n, 1, 1)              | 1   | 10000
linspace    | -   | linspace(0, 1, sc_n)          | 1   | 10000
real        | z   | real(z)                       | 1   | 10000
imag        | z   | imag(z)                       | 1   | 10000
conj        | z   | conj(z)                       | 1   | 10000
rowmax      | M   | rowmax(M)                     | 1   | 10000
rowmin      | M   | rowmin(M)                     | 1   | 10000
columnmax   | M   | columnmax(M)                  | 1   | 10000
columnmin   | M   | columnmin(M)                  | 1   | 10000
rowrange    | M   | rowrange(M)                   | 1   | 10000
columnrange | M   | columnrange(M)                | 1   | 10000
trace       | M   | trace(M)                      | 0.5 | 10000
det         | M   | det(M + 0)                        | 1.5 | 4000
det:2       | sp  | det(sp * 1)                     | 1   | 10000
inverse     | M   | inverse(M + 0)                    | 1.5 | 4000
inverse:2   | z   | inverse(reshape(z, round(sqrt(sc_n)), round(sqrt(sc_n))) + round(sqrt(sc_n)) * identity(round(sqrt(sc_n))))  | 1.5 | 4000
rowsum      | M   | rowsum(M)                     | 1   | 10000
rowmean     | M   | rowmean(M)                    | 1   | 10000
rowvar      | M   | rowvar(M)                     | 1   | 10000
rowstddev   | M   | rowstddev(M)                  | 1   | 10000
columnsum   | M   | columnsum(M)                  | 1   | 10000
columnmean  | M   | columnmean(M)                 | 1   | 10000
columnvar   | M   | columnvar(M)                  | 1   | 10000
columnstddev| M   | columnstddev(M)               | 1   | 10000
dot         | v w | dot(v, w)                     | 1   | 10000
norm        | v   | norm(v)                       | 1   | 10000
norm:2      | M   | norm(M, 1)                    | 1   | 10000
norm:3      | sp  | norm(sp, 1)                   | 1   | 10000
cond        | M   | cond(M + 0)                       | 1.5 | 4000
trans       | M   | trans(M)                      | 1   | 10000
sort        | v   | sort(v)                       | 1.1 | 10000
sort:2      | L   | sort(L)                       | 1.1 | 10000
rowsort     | M   | rowsort(M)                    | 1.1 | 10000
columnsort  | M   | columnsort(M)                 | 1.1 | 10000
indexsort   | v   | indexsort(v)                  | 1.1 | 10000
rowindexsort| M   | rowindexsort(M)               | 1.1 | 10000
columnindexsort | M | columnindexsort(M)          | 1.1 | 10000
reverse     | v   | reverse(v)                    | 1   | 10000
reverse:2   | L   | reverse(L)                    | 1   | 10000
rowreverse  | M   | rowreverse(M)                 | 1   | 10000
columnreverse | M | columnreverse(M)              | 1   | 10000
find        | v   | find(v, v[sc_n])              | 1   | 10000
find:2      | L   | find(L, sc_n)                 | 1   | 10000
findall     | v   | findall(v, 0 to 0.8)          | 1   | 10000
find:3      | v   | find(round(v))                | 1   | 10000
findall:3   | L   | findall(L, 1 to sc_n)         | 1   | 10000
substitute  | v   | substitute(v, v[1], 2)        | 1   | 10000
reshape     | v   | reshape(v, sc_n, 1)           | 1   | 10000
qr          | M   | qr(M + 0)                         | 1.5 | 4000
svd         | M   | svd(M + 0)                        | 1.5 | 4000
rank        | M   | rank(M + 0)                       | 1.5 | 4000
lu          | M   | lu(M + 0)                         | 1.5 | 4000
lu:2        | sp  | lu(sp * 1)                     | 1   | 10000
LU          | M   | LU(M + 0)                         | 1.5 | 4000
QR          | M   | QR(M + 0)                         | 1.5 | 4000
SVD         | M   | SVD(M + 0)                        | 1.5 | 4000
fft         | v   | fft(v)                        | 1.1 | 16384
ifft        | v   | ifft(v)                       | 1.1 | 16384
eig         | A   | eig(A + 0)                        | 1.5 | 4000
cholesky    | A   | cholesky(A + 0)                   | 1.5 | 4000
binary      | v   | binary(round(v))              | 1   | 10000
newlist     | -   | newlist(sc_n)                 | 1   | 10000
newstring   | -   | newstring(sc_n)               | 1   | 10000
zeros       | -   | zeros(1, sc_n)                | 1   | 10000
ones        | -   | ones(1, sc_n)                 | 1   | 10000
_sparse     | M   | _sparse(M)                    | 1   | 10000
sparsity    | sp  | sparsity(sp)                  | 1   | 10000
reptile     | v   | reptile(v, 2, 2)              | 1   | 10000
gauss       | -   | gauss(sc_n)                   | 1   | 10000
normal      | -   | normal(sc_n)                  | 1   | 10000
gammarv     | -   | gammarv(sc_n)                 | 1   | 10000
betarv      | -   | betarv(sc_n)                  | 1   | 10000
binomial    | -   | binomial(sc_n)                | 1   | 10000
poisson     | -   | poisson(sc_n)                 | 1   | 10000
chi         | -   | chi(sc_n)                     | 1   | 10000
frv         | -   | frv(sc_n)                     | 1   | 10000
student     | -   | student(sc_n)                 | 1   | 10000
geometric   | -   | geometric(sc_n)               | 1   | 10000
hypergeom   | -   | hypergeom(sc_n)               | 1   | 10000
multinomial | -   | multinomial(sc_n)             | 1   | 10000
readline    | fl  | readline(fl)                  | 1   | 100000
writeline   | tx  | sc_f = fopen(sprintf("%s/scaling_w.txt", sc_dir), "w"); writeline(sc_f, tx); close(sc_f) | 1 | 100000
sprintf     | tx  | sprintf("%s", tx)             | 1   | 10000
sscanf      | tx  | sscanf(tx, "%s")              | 1   | 10000
fscanf      | fl  | sc_f = fopen(fl, "r"); sc_x = fscanf(sc_f, "%s"); close(sc_f) | 1 | 100000
fprintf     | tx  | sc_f = fopen(sprintf("%s/scaling_p.txt", sc_dir), "w"); fprintf(sc_f, "%s", tx); close(sc_f) | 1 | 100000
cspline     | v   | splinefit(1:sc_n, v)(1:sc_n)  | 1   | 10000
splinefit   | v   | splinefit(1:sc_n, v)          | 1   | 10000
to_set      | v   | to_set(v)                     | 1   | 10000
to_set:2    | L   | to_set(L)                     | 1   | 10000
to_set:3    | tx  | to_set(tx)                    | 1   | 10000
_string     | tx  | _string(tx)                   | 1   | 10000
_list       | L   | _list(L)                      | 1   | 10000
_hash       | T   | _hash(T)                      | 1   | 10000
stack       | -   | stack(sc_n)                   | 1   | 10000
queue       | -   | queue(sc_n)                   | 1   | 10000
trim        | tx  | trim(tx)                      | 1   | 10000
ltrim       | tx  | ltrim(tx)                     | 1   | 10000
rtrim       | tx  | rtrim(tx)                     | 1   | 10000
split       | tx  | split(tx)                     | 1   | 10000
strcmp      | tx  | strcmp(tx, tx)                | 1   | 10000
hashcode    | v   | hashcode(v)                   | 1   | 10000
hashcode:2  | tx  | hashcode(tx)                  | 1   | 10000
hashcode:3  | L   | hashcode(L)                   | 1   | 10000
convert     | v   | convert(v, "Z")               | 1   | 10000
convert:2   | M   | convert(M, "S")               | 1   | 10000
objsizes    | L   | objsizes(L)                   | 1   | 10000
regexp      | tx  | regexp["[a-z]+a ", "g"](tx)   | 1   | 10000
regsub      | tx  | regsub["a", "b", "g"](tx)     | 1   | 10000
vlist.pop   | -   | sc_q = newlist(0); for sc_k = 1:sc_n, sc_q.append(sc_k); end; for sc_k = 1:sc_n, sc_q.pop(); end | 1 | 10000
vlist.left_pop | - | sc_q = newlist(0); for sc_k = 1:sc_n, sc_q.append(sc_k); end; for sc_k = 1:sc_n, sc_q.left_pop(); end | 1 | 10000
vlist.left_pop:2 | - | sc_q = newlist(0); for sc_k = 1:sc_n, sc_q.append(sc_k); end; for sc_k = 1:sc_n, sc_x = sc_q.left_pop(); sc_q.append(sc_x); end | 1 | 10000
vlist.append | -  | sc_q = newlist(0); for sc_k = 1:sc_n, sc_q.append(sc_k); end | 1 | 10000
vlist.prepend | - | sc_q = newlist(0); for sc_k = 1:sc_n, sc_q.prepend(sc_k); end | 1 | 10000
vlist.prepend:2 | - | sc_q = newlist(0); for sc_k = 1:sc_n, sc_q.prepend("a"); end | 1 | 10000
vlist.left_pop:3 | - | sc_q = newlist(0); for sc_k = 1:sc_n, sc_q.append("a"); end; for sc_k = 1:sc_n, sc_q.left_pop(); end | 1 | 10000
vlist.reverse | L  | L.reverse()                  | 1   | 10000
vlist.unique | L   | L.unique()                   | 1   | 10000
vlist.unique:2 | - | sc_q = newlist(0); for sc_k = 1:sc_n, sc_q.append(sprintf("%d", sc_k)); end; sc_q.unique() | 1 | 10000
vlist.sort  | L   | sc_x = L; sc_x.sort()         | 1.1 | 10000
vlist.delete | L  | L.delete(1)                   | 1   | 10000
vlist.insert | L  | L.insert(1, 0)                | 1   | 10000
list.reverse | L  | _list(L).reverse()            | 1   | 10000
list.sort   | L   | _list(L).sort()               | 1.1 | 10000
string.reverse | tx | tx.reverse()                | 1   | 10000
string.delete | tx | sc_x = tx; sc_x.delete(1:2:length(tx)) | 1 | 10000
string.insert | tx | sc_x = tx; sc_x.insert(1, tx) | 1  | 10000
set.add     | -   | sc_s = to_set(0); for sc_k = 1:sc_n, sc_s.add(sc_k); end | 1 | 10000
set.remove  | S   | sc_x = S; for sc_k = 1:sc_n, sc_x.remove(sc_k); end | 1 | 10000
stack.push  | -   | sc_s = stack(); for sc_k = 1:sc_n, sc_s.push(sc_k); end; for sc_k = 1:sc_n, sc_s.pop(); end | 1 | 10000
stack.pop   | -   | sc_s = stack(); for sc_k = 1:sc_n, sc_s.push(sc_k); end; for sc_k = 1:sc_n, sc_s.pop(); end | 1 | 10000
queue.enqueue | - | sc_s = queue(); for sc_k = 1:sc_n, sc_s.enqueue(sc_k); end; for sc_k = 1:sc_n, sc_s.dequeue(); end | 1 | 10000
queue.dequeue | - | sc_s = queue(); for sc_k = 1:sc_n, sc_s.enqueue(sc_k); end; for sc_k = 1:sc_n, sc_s.dequeue(); end | 1 | 10000
int.sort    | iv  | sc_x = iv; sc_x.sort()        | 1.1 | 10000
range.sort  | -   | sc_x = sc_n:-1:1; sc_x.sort()  | 0   | 10000
real.sort   | v   | sc_x = v; sc_x.sort()         | 1.1 | 10000
real.reverse | v  | v.reverse()                   | 1   | 10000
real.rowsort | M  | sc_x = M; sc_x.rowsort()      | 1.1 | 10000
real.columnsort | M | sc_x = M; sc_x.columnsort() | 1.1 | 10000
real.reshape | v  | v.reshape(sc_n)               | 0   | 10000
real.reshape2 | v | v.reshape(sc_n, 1)            | 0   | 10000
real.substitute | v | v.substitute(v[1], 2)       | 1   | 10000
real.swaprows | M | M.swaprows(1, 2)              | 0.5 | 10000
real.swapcolumns | M | M.swapcolumns(1, 2)        | 0.5 | 10000
real.addrows | M  | M.addrows(1, 2, 3)            | 0.5 | 10000
real.addcolumns | M | M.addcolumns(1, 2, 3)       | 0.5 | 10000
file.readline | fl | sc_f = fopen(fl, "r"); sc_x = sc_f.readline(); close(sc_f) | 1 | 100000
file.scanf  | fl  | sc_f = fopen(fl, "r"); sc_x = sc_f.scanf("%s"); close(sc_f) | 1 | 100000
file.read   | fl  | sc_f = fopen(fl, "r"); sc_x = sc_f.read(sc_n); close(sc_f) | 1 | 100000
file.write  | tx  | sc_f = fopen(sprintf("%s/scaling_w.txt", sc_dir), "w"); sc_f.write(tx); close(sc_f) | 1 | 100000
file.writeline | tx | sc_f = fopen(sprintf("%s/scaling_w.txt", sc_dir), "w"); sc_f.writeline(tx); close(sc_f) | 1 | 100000
file.printf | tx  | sc_f = fopen(sprintf("%s/scaling_w.txt", sc_dir), "w"); sc_f.printf("%s", tx); close(sc_f) | 1 | 100000
int.reverse | iv  | iv.reverse()                  | 1   | 10000
int.rowsort | im  | sc_x = im; sc_x.rowsort()     | 1.1 | 10000
int.columnsort | im | sc_x = im; sc_x.columnsort() | 1.1 | 10000
int.rowreverse | im | im.rowreverse()             | 1   | 10000
int.columnreverse | im | im.columnreverse()       | 1   | 10000
range.reverse | -  | sc_x = 1:sc_n; sc_x.reverse() | 0  | 10000
range.rowsort | -  | sc_x = sc_n:-1:1; sc_x.rowsort() | 0 | 10000
range.columnsort | - | sc_x = sc_n:-1:1; sc_x.columnsort() | 0 | 10000
range.rowreverse | - | sc_x = 1:sc_n; sc_x.rowreverse() | 0 | 10000
range.columnreverse | - | sc_x = 1:sc_n; sc_x.columnreverse() | 0 | 10000
range.reshape | -  | sc_x = 1:sc_n; sc_x.reshape(sc_n) | 0 | 10000
range.reshape2 | - | sc_x = 1:sc_n; sc_x.reshape(sc_n, 1) | 0 | 10000
real.rowreverse | M | M.rowreverse()              | 1   | 10000
real.columnreverse | M | M.columnreverse()        | 1   | 10000
real.scalerows | M  | M.scalerow(1, 2)             | 0.5 | 10000
real.scalecolumns | M | M.scalecolumn(1, 2)       | 0.5 | 10000
byte.sort   | by  | sc_x = by; sc_x.sort()        | 1.1 | 10000
byte.rowsort | by | sc_x = by; sc_x.rowsort()     | 1   | 10000
byte.columnsort | by | sc_x = by; sc_x.columnsort() | 1.1 | 10000
proc.input  | au  | for sc_k = 1:sc_n, au.input(sc_k); end; for sc_k = 1:sc_n, au.run(); end; for sc_k = 1:sc_n, au.output(); end | 1 | 10000
proc.input2 | au  | for sc_k = 1:sc_n, au.input(sc_k, 1); end; for sc_k = 1:sc_n, au.run(); end; for sc_k = 1:sc_n, au.output(1); end | 1 | 10000
file.getc   | fl  | sc_f = fopen(fl, "r"); for sc_k = 1:sc_n, sc_f.getc(); end; close(sc_f) | 1 | 10000
file.close  | fl  | for sc_k = 1:sc_n, sc_f = fopen(fl, "r"); sc_f.close(); end | 1 | 1000
file.getpos | fl  | sc_f = fopen(fl, "r"); for sc_k = 1:sc_n, sc_x = sc_f.getpos(); sc_f.getc(); end; close(sc_f) | 1 | 10000
file.setpos | fl  | sc_f = fopen(fl, "r"); sc_f.getc(); sc_x = sc_f.getpos(); for sc_k = 1:sc_n, sc_f.setpos(sc_x); end; close(sc_f) | 1 | 10000
file.tell   | fl  | sc_f = fopen(fl, "r"); for sc_k = 1:sc_n, sc_f.tell(); sc_f.getc(); end; close(sc_f) | 1 | 10000
file.seek   | fl  | sc_f = fopen(fl, "r"); for sc_k = 1:sc_n, sc_f.seek(sc_k - 1, "beginning"); end; close(sc_f) | 1 | 10000
file.rewind | fl  | sc_f = fopen(fl, "r"); for sc_k = 1:sc_n, sc_f.getc(); sc_f.rewind(); end; close(sc_f) | 1 | 10000
file.flush  | -   | sc_f = fopen(sprintf("%s/scaling_w.txt", sc_dir), "w"); for sc_k = 1:sc_n, sc_f.write("x"); sc_f.flush(); end; close(sc_f) | 1 | 1000
file.open   | fl  | sc_f = fopen(fl, "r"); for sc_k = 1:sc_n, sc_f.open(fl); end; close(sc_f) | 1 | 1000
file.open2  | fl  | sc_f = fopen(fl, "r"); for sc_k = 1:sc_n, sc_f.open(fl, "r"); end; close(sc_f) | 1 | 1000
"""

# Operators on each kind they take sized values of.
OPERATORS = """
+           | v w | v + w                         | 1   | 10000
+:text      | tx  | tx + tx                       | 1   | 10000
+:list      | L   | L + L                         | 1   | 10000
-           | v w | v - w                         | 1   | 10000
-:list      | L   | L - 1                         | 1   | 10000
unary -     | v   | -v                            | 1   | 10000
*           | M   | M * M                         | 1.5 | 4000
*:vector    | M   | M * M[:, 1]                   | 1   | 10000
*:list      | L   | L * L                         | 1   | 10000
*:sparse    | sp c | sp * c                       | 1   | 10000
*:sparse row | sp c | c' * sp                     | 1   | 10000
/           | M   | M[1, :] / M                   | 1.5 | 4000
\\          | M   | M \\ M[:, 1]                  | 1.5 | 4000
\\:sparse   | sp c | (sp * 1) \\ c                   | 1   | 10000
%           | v   | v % 0.3                       | 1   | 10000
^           | M   | M ^ 3                         | 1.5 | 4000
.*          | v w | v .* w                        | 1   | 10000
./          | v w | v ./ w                        | 1   | 10000
.^          | v   | v .^ 2.5                      | 1   | 10000
'           | M   | M'                            | 1   | 10000
==          | v w | v == w                        | 1   | 10000
==:text     | tx  | tx == tx + ""                 | 1   | 10000
==:list     | L   | L == L                        | 1   | 10000
<           | v   | v < 2                         | 1   | 10000
!           | v   | !v                            | 1   | 10000
in          | S   | sc_n in S                     | 0   | 10000
\\/         | S S2 | S \\/ S2                     | 1   | 10000
/\\         | S S2 | S /\\ S2                     | 1   | 10000
(=          | S   | S (= S                        | 1   | 10000
set free    | S S2 | sc_u = S \\/ S2; sc_v = S2 \\/ S; sc_u = 0; sc_v = 0 | 1 | 10000
index       | v   | v[1:2:sc_n]                   | 1   | 10000
index store | v   | v[1:2:sc_n] = 0               | 1   | 10000
range       | -   | 1:sc_n                        | 0   | 10000
matrix literal | v w | [v; w]                     | 1   | 10000
list entry  | L   | for sc_k = 1:sc_n, sc_x = L#sc_k; end | 1 | 10000
table entry | T   | for sc_k = 1:sc_n, sc_x = T@sc_k; end | 1 | 10000
table put   | -   | sc_t = {0 => 0}; for sc_k = 1:sc_n, sc_t@sc_k = sc_k; end | 1 | 10000
table entry:object | O | for sc_k = 1:sc_n, sc_x = TO@(O#sc_k); end | 1 | 10000
table put:object | O | sc_t = {0 => 0}; for sc_k = 1:sc_n, sc_t@(O#sc_k) = sc_k; end | 1 | 10000
text grow   | -   | sc_x = ""; for sc_k = 1:sc_n, sc_x = sc_x + "a"; end | 1 | 10000
vector grow | -   | sc_x = []; for sc_k = 1:sc_n, sc_x[sc_k] = sc_k; end | 1 | 10000
sparse store | -  | sc_s = convert(band(sc_n, 0, 0), "S"); for sc_k = 1:sc_n, sc_s[1, sc_k] = sc_k; end | 1 | 1000
"""

# ---- the kind axis ----
# Every kind of value crossed with the operations its help lists, by two tables: a kind is one
# line of KINDS, an operation one line of KIND_OPS. A kind's line gives its base size n, the
# statement that makes a value of it of about sc_n elements into the name {v} (made twice, as K
# and K2, alike, so that comparisons run to their end), an element E of the kind for stores, and
# the operations it takes, each "name" or "name:exponent" where the kind's cost grows otherwise
# than the operation's. A row is named "kind op".
KINDS = """
dense           | 10000 | {v} = convert(1:sc_n, "D") + 0.5;                           | 2.5      | == + - .* sum max index store grow column toM
range           | 10000 | {v} = 1:sc_n;                                               | 2        | == + - sum max index toD
integer         | 10000 | {v} = convert(1:sc_n, "Z");                                 | 2z       | == + - sum max index store grow column toD
byte            | 10000 | sc_f = fopen(sprintf("%s/scaling_k.txt", sc_dir), "w"); fprintf(sc_f, "%s", sc_n * "7"); close(sc_f); sc_f = fopen(sprintf("%s/scaling_k.txt", sc_dir), "r"); {v} = sc_f.read(sc_n); close(sc_f); | 1 | == sum index
complex         | 10000 | {v} = (1:sc_n) + 1i;                                        | 2i       | == + - .* sum index store grow column
band            | 10000 | {v} = band(sc_n, 1, 1); {v}[\\] = 4; {v}[\\, 1] = -1; {v}[\\, -1] = -1; | 4 | == < + sum toS *ones
sparse          | 10000 | sc_t = band(sc_n, 1, 1); sc_t[\\] = 4; sc_t[\\, 1] = -1; {v} = convert(sc_t, "S"); | 4 | == < + sum *ones
triangular      | 10000 | sc_m = round(sqrt(sc_n)); {v} = upper(sc_m); {v}[\\] = 2;  | 2        | == + sum toD
symmetric       | 10000 | sc_m = round(sqrt(sc_n)); {v} = symm(sc_m); {v}[\\] = 2;   | 2        | == + sum toD
multiprecision  | 4000  | {v} = convert(1:sc_n, "M");                                 | 2M       | == + - .* max index store grow column toD
big integer     | 4000  | {v} = convert(1:sc_n, "L");                                 | 2L       | == + - max index store grow column toD
text            | 10000 | {v} = ceil(sc_n / 6) * "ab,cd,";                            | "x"      | == + index store grow split
list of numbers | 10000 | {v} = newlist(0, sc_n); for sc_k = 1:sc_n, {v}.append(sc_k); end; | 2  | == + +1 sum unique sort
list of texts   | 10000 | {v} = newlist(0, sc_n); for sc_k = 1:sc_n, {v}.append(sprintf("%d", sc_k)); end; | "x" | == sum unique sort
list of vectors | 4000  | {v} = newlist(0, sc_n); for sc_k = 1:sc_n, {v}.append([sc_k, 1]); end; | [1, 2] | == + +1 sum unique
set             | 10000 | {v} = to_set(1:sc_n);                                       | 2        | == union meet
table           | 10000 | {v} = {0 => 0}; for sc_k = 1:sc_n, {v}@sc_k = sc_k; end;    | 2        | ==
"""

# operation | timed expression over K, K2 and E | the exponent of its algorithm
KIND_OPS = """
==      | K == K2                                                          | 1
<       | K < 5                                                            | 1
+       | K + K2                                                           | 1
+1      | K + 1                                                            | 1
-       | K - K2                                                           | 1
.*      | K .* K2                                                          | 1
sum     | sum(K)                                                           | 1
max     | max(K)                                                           | 1
index   | K[1:2:length(K)]                                                 | 1
store   | sc_x = K; for sc_k = 1:2:length(K), sc_x[sc_k] = E; end          | 1
grow    | sc_x = E; for sc_k = 2:sc_n, sc_x[sc_k] = E; end                 | 1
column  | sc_x = [E; E; E]; for sc_k = 2:sc_n, sc_x[:, sc_k] = [E; E; E]; end | 1
split   | split(K, ",")                                                    | 1
unique  | sc_x = K; sc_x.unique()                                          | 1
sort    | sort(K)                                                          | 1.1
union   | K \\/ K2                                                          | 1
meet    | K /\\ K2                                                          | 1
toD     | convert(K, "D")                                                  | 1
toM     | convert(K, "M")                                                  | 1
toS     | convert(K, "S")                                                  | 1
*ones   | K * ones(nrows(K), 1)                                            | 1
"""


# Multiprecision functions by precision: a row's size is the precision in bits, doubled from
# PRECISION_BITS[0] to the largest the setting takes, whatever --doubling says; K holds a number of
# that precision. An operation is one line: name | timed expression over K | the exponent of its
# algorithm, from that of one multiplication (the "*" line, a thousand of them) and a factor of
# log n or two.
PRECISION_BITS = (1024, 2048, 4096, 8192, 16384, 32768, 65536)
# The roots are of a variable, which reading the line cannot fold into a constant of the
# precision then.
PRECISION_MAKE = "global.mpf_ndigits = sc_n; sc_x = 2M; K = sqrt(sc_x) + 0.25M; K2 = sqrt(sc_x + 1);"
PRECISION_OPS = """
*       | for sc_k = 1:1000, sc_r = K * K2; end                            | 1.6
exp     | exp(K)                                                           | 1.8
log     | log(K)                                                           | 1.8
sin     | sin(K)                                                           | 1.8
cos     | cos(K)                                                           | 1.8
atan    | atan(K)                                                          | 1.8
^       | K ^ K2                                                           | 1.8
"""


def precision_rows():
    rows = []
    for line in PRECISION_OPS.strip().splitlines():
        name, expr, expo = [p.strip() for p in line.split("|")]
        rows.append({"name": "multiprecision bits " + name, "make_text": PRECISION_MAKE, "makes": [],
                     "expr": expr, "expect": float(expo), "n": PRECISION_BITS[0],
                     "kind": "multiprecision bits", "sizes": PRECISION_BITS})
    return rows


def kind_rows():
    ops = {}
    for line in KIND_OPS.strip().splitlines():
        name, expr, expo = [p.strip() for p in line.split("|")]
        ops[name] = (expr.replace("\\\\", "\\"), float(expo))
    rows = []
    for line in KINDS.strip().splitlines():
        kind, n, make, elem, names = [p.strip() for p in line.split("|")]
        make = make.replace("\\\\", "\\")
        made = "%s %s E = %s;" % (make.replace("{v}", "K"), make.replace("{v}", "K2"), elem)
        for token in names.split():
            op, _, expo = token.partition(":")
            if op not in ops:
                sys.exit("KINDS names %s, which KIND_OPS lacks" % op)
            expr, default = ops[op]
            rows.append({"name": "%s %s" % (kind, op), "make_text": made, "makes": [], "expr": expr,
                         "expect": float(expo) if expo else default, "n": int(n), "kind": kind,
                         "make_one": make, "element": elem})
    return rows


# The methods whose rows CASES covers, by the table's function name.
METHOD_ROW = {
    "mat_field_pop_vl": "vlist.pop", "mat_field_leftpop_vl": "vlist.left_pop",
    "mat_field_reverse_ls": "vlist.reverse", "mat_field_unique_vl": "vlist.unique",
    "mat_field_sort_ls": "vlist.sort", "mat_field_append_vl": "vlist.append",
    "mat_field_prepend_vl": "vlist.prepend", "mat_field_delete_vl": "vlist.delete",
    "mat_field_insert_vl": "vlist.insert", "mat_field_delete_tx": "string.delete",
    "mat_field_insert_tx": "string.insert", "mat_field_reverse_bm": "string.reverse",
    "mat_field_add_set": "set.add", "mat_field_remove_set": "set.remove",
    "mat_field_push_stack": "stack.push", "mat_field_pop_stack": "stack.pop",
    "mat_field_enque_que": "queue.enqueue", "mat_field_deque_que": "queue.dequeue",
    "mat_field_sort_im": "int.sort", "mat_field_sort_rng": "range.sort",
    "mat_field_sort_rm": "real.sort", "mat_field_reverse_rm": "real.reverse",
    "mat_field_rowsort_rm": "real.rowsort", "mat_field_columnsort_rm": "real.columnsort",
    "mat_field_reshape_rm": "real.reshape", "mat_field_substitute_rm": "real.substitute",
    "mat_field_swaprows_rcm": "real.swaprows", "mat_field_swapcolumns_rcm": "real.swapcolumns",
    "mat_field_scalerows_rcm": "real.scalerows", "mat_field_scalecolumns_rcm": "real.scalecolumns",
    "mat_field_addrows_rcm": "real.addrows", "mat_field_addcolumns_rcm": "real.addcolumns",
    "mat_field_freadline_file": "file.readline", "mat_field_scanf_file": "file.scanf",
    "mat_field_read_file": "file.read", "mat_field_write_file": "file.write",
    "mat_field_writeline_file": "file.writeline", "mat_field_printf_file": "file.printf",
    "mat_field_reshape2_rm": "real.reshape2", "mat_field_reverse_im": "int.reverse",
    "mat_field_rowsort_im": "int.rowsort", "mat_field_columnsort_im": "int.columnsort",
    "mat_field_rowreverse_im": "int.rowreverse", "mat_field_columnreverse_im": "int.columnreverse",
    "mat_field_reverse_rng": "range.reverse", "mat_field_rowsort_rng": "range.rowsort",
    "mat_field_columnsort_rng": "range.columnsort", "mat_field_rowreverse_rng": "range.rowreverse",
    "mat_field_columnreverse_rng": "range.columnreverse", "mat_field_reshape_rng": "range.reshape",
    "mat_field_reshape2_rng": "range.reshape2", "mat_field_rowreverse_rm": "real.rowreverse",
    "mat_field_columnreverse_rm": "real.columnreverse", "mat_field_sort_bm": "byte.sort",
    "mat_field_rowsort_bm": "byte.rowsort", "mat_field_columnsort_bm": "byte.columnsort",
    "mat_field_run_proc": "proc.input", "mat_field_output_proc": "proc.input",
    "mat_field_input_proc": "proc.input", "mat_field_output1_proc": "proc.input2",
    "mat_field_input2_proc": "proc.input2", "mat_field_fgetchar_file": "file.getc",
    "mat_field_fclose_file": "file.close", "mat_field_fgetpos_file": "file.getpos",
    "mat_field_setpos_file": "file.setpos", "mat_field_ftell_file": "file.tell",
    "mat_field_seek_file": "file.seek", "mat_field_frewind_file": "file.rewind",
    "mat_field_flush_file": "file.flush", "mat_field_open_file1": "file.open",
    "mat_field_open_file2": "file.open2",
}


# ---- parsed constructs ----
# Reading code of n parts: each row is a construct by size, written to a file of its own at
# each size and timed by run (reading it and running what it holds, which is linear in every
# row). name | the text at size n | expected exponent | n. The variable sc_pv holds 3.
CONSTRUCTS = [
    ("statements in a body", lambda n: "sc_pf = function (x) -> y\n" + "x = x + 1;\n" * n + "y = x;\nend\n", 1, 1000),
    ("statements at top level", lambda n: "sc_pv = sc_pv + 1;\n" * n, 1, 1000),
    ("statements under if", lambda n: "if sc_pv > 0\n" + "sc_pv = sc_pv + 1;\n" * n + "end\n", 1, 1000),
    ("switch cases", lambda n: "switch sc_pv\n" + "".join("case %d\n  sc_r = %d;\n" % (k, k) for k in range(n)) + "end\n", 1, 1000),
    ("elseif arms", lambda n: "if sc_pv == -1\n  sc_r = 0;\n" + "".join("elseif sc_pv == %d\n  sc_r = %d;\n" % (k, k) for k in range(n)) + "end\n", 1, 1000),
    ("structure fields", lambda n: "sc_r = {" + ", ".join("f%d = 1" % k for k in range(n)) + "};\n", 1, 1000),
    ("table pairs", lambda n: "sc_r = {" + ", ".join("%d => 1" % k for k in range(n)) + "};\n", 1, 1000),
    ("list items", lambda n: "sc_r = (" + ", ".join(["sc_pv"] * n) + ");\n", 1, 1000),
    ("matrix items", lambda n: "sc_r = [" + ", ".join(["sc_pv"] * n) + "];\n", 1, 1000),
    ("terms of numbers", lambda n: "sc_r = " + " + ".join(["1"] * n) + ";\n", 1, 1000),
    ("terms of variables", lambda n: "sc_r = " + " + ".join(["sc_pv"] * n) + ";\n", 1, 1000),
    ("terms of texts", lambda n: "sc_r = " + " + ".join(['"a"'] * n) + ";\n", 1, 1000),
    # Each class holds the fields of all its ancestors: a chain of n holds n^2 / 2 of them.
    ("inheritance depth", lambda n: "sc_c0 = class\n  a0 = 1\nend;\n" + "".join(
        "sc_c%d = class\n  base = sc_c%d\n  a%d = 1\nend;\n" % (k, k - 1, k) for k in range(1, n)), 2, 30),
]


# ---- the cost of names, interval unions, and band and sparse products ----
# Names new to the command line, each found again in constant time (a script of n of them reads
# in linear time); unions of intervals of many pieces, one merge of the sorted pieces each (a
# union grown piece by piece is n merges of up to n pieces); a set of intervals, filed by their
# ends; band and sparse matrices times a column of random or equal elements (ones(n, 1) is a
# range), along the stored diagonals or entries, never through a dense copy. The band kind's and
# sparse kind's rows with ones(n, 1) are on the kind axis ("*ones"). A band's first solve and
# Cholesky factor, and the 2-D Poisson matrix's transpose, scaling, sum, power and first
# solve through the held LU (n log n work for a grid by nested orders, about n^1.5 by the ones
# used) beside them; bench/compact_scipy.py times the same at 10^5 to 10^6 rows beside SciPy.
CONSTRUCTS += [
    ("names at top level", lambda n: "".join("sc_nm%d = %d;\n" % (k, k) for k in range(n)), 1, 1000),
]
MAKE.update({
    # An interval of about sc_n pieces [k, k + 0.5] by doubling, and one of the same pieces
    # shifted by a quarter, each of which overlaps one of the first.
    "itv": "itv = 0 to 0.5; sc_m = 1; while sc_m < sc_n, itv = itv \\/ (itv + sc_m); sc_m = 2 * sc_m; end;",
    "itv2": "itv2 = itv + 0.25;",
    "bd": "bd = band(sc_n, 1, 1); bd[\\] = 4; bd[\\, 1] = -1; bd[\\, -1] = -1;",
    # 50 diagonals: sc_n rows of 50 elements.
    "bw": "bw = band(sc_n, 0, 49); for sc_k = 0:49, bw[\\, sc_k] = rand(1, sc_n - sc_k); end;",
    # The 2-D Poisson matrix of a grid of about sc_n points (sc_g on a side), sparse.
    "pg": "sc_g = round(sqrt(sc_n)); pg = convert(band(sc_g^2, 1, 1), \"S\"); pg[\\] = 4; pg[\\, 1] = -1; "
          "pg[\\, -1] = -1; pg[\\, sc_g] = -1; pg[\\, -sc_g] = -1;",
    "pc": "pc = rand(sc_g^2, 1);",
})
COST_OPERATORS = """
\\/:intervals        | itv itv2 | itv \\/ itv2                  | 1   | 10000
\\/:interval grow    | -     | sc_x = 0 to 0.5; for sc_k = 1:sc_n, sc_x = sc_x \\/ (sc_k to sc_k + 0.5); end | 2 | 1000
set.add:intervals     | -     | sc_s = to_set(0); for sc_k = 1:sc_n, sc_s.add(sc_k to sc_k + 0.5); end | 1 | 10000
*:band column         | bd c  | bd * c                         | 1   | 10000
*:band row            | bd c  | c' * bd                        | 1   | 10000
*:band 50 column      | bw c  | bw * c                         | 1   | 1000
*:band ones           | bd    | bd * ones(sc_n, 1)             | 1   | 10000
*:sparse ones         | sp    | sp * ones(sc_n, 1)             | 1   | 10000
*:sparse ones row     | sp    | ones(1, sc_n) * sp             | 1   | 10000
\\:band first         | bd c  | (bd * 1) \\ c                 | 1   | 10000
cholesky:band 50      | bw    | cholesky(bw * 1 + 120 * identity(sc_n)) | 1 | 1000
':sparse grid         | pg    | pg'                            | 1   | 10000
*:sparse grid scaled  | pg    | 3 * pg                         | 1   | 10000
+:sparse grid         | pg    | pg + pg                        | 1   | 10000
.^:sparse grid        | pg    | pg .^ 2                        | 1   | 10000
\\:sparse grid lu     | pg pc | lu(pg * 1, 1) \\ pc            | 1.5 | 10000
"""


def construct_path(tmp, i, n):
    return os.path.join(tmp, "construct_%d_%d.vm" % (i, n))


def construct_rows():
    return [{"name": "parse " + name, "construct": text, "expect": float(expo), "n": n}
            for name, text, expo, n in CONSTRUCTS]


def construct_lines(i, r, tmp):
    """The script lines that time row i, a construct, at its three sizes: run reads a file as a
    statement of its own, so each run is a line, the least of three after one untimed."""
    lines = []
    for scale in (1, 10, 100):
        n = r["n"] * scale
        path = construct_path(tmp, i, n)
        with open(path, "w") as fh:
            fh.write(r["construct"](n))
        lines += ['sc_pv = 3; run("%s");' % path, "sc_best = 1e12;"]
        lines += ['sc_t0 = clock(); run("%s");' % path,
                  "sc_t1 = clock() - sc_t0; if sc_t1 < sc_best, sc_best = sc_t1; end"] * 3
        lines.append('fprintf(sc_out, "%d %d %%.6g\\n", sc_best);' % (i, n))
    return lines


def parse_rows(text):
    rows = []
    for line in text.strip().splitlines():
        name, makes, expr, expo, n = [p.strip() for p in line.split("|")]
        rows.append({"name": name, "makes": [m for m in makes.split() if m != "-"],
                     "expr": expr.replace("\\\\", "\\"), "expect": float(expo), "n": int(n)})
    return rows


def method_functions():
    text = open(os.path.join(root, "src", "library", "methods", "methods_table.cpp")).read()
    fns = []
    for m in re.finditer(r"\{\d+, \w+, [^,]+, &startTables\(\)\.FIELD_INDEX_(\w+), (?:sharedMethod<)?(\w+)", text):
        if m.group(2) not in fns:
            fns.append(m.group(2))
    return fns


def plan():
    """The rows to time, and the lines of the builtins and methods that have none."""
    cases = parse_rows(CASES)
    by_name = {}
    for r in cases:
        by_name.setdefault(r["name"].split(":")[0], []).append(r)
    rows, untimed = [], []
    for name in builtin_names():
        if name in SKIP or name.startswith(SKIP_PREFIX):
            untimed.append("%s (%s)" % (name, SKIP.get(name, "the screen")))
        elif name in by_name:
            rows += by_name[name]
        else:  # the default workload: a real row of n numbers, linear
            rows.append({"name": name, "makes": ["v"], "expr": "%s(v)" % name, "expect": 1.0, "n": 10000})
    for fn in method_functions():
        row = METHOD_ROW.get(fn)
        if row and row in by_name:
            rows += [r for r in by_name[row] if r not in rows]
        elif row:
            sys.exit("METHOD_ROW names %s for %s, which CASES lacks" % (row, fn))
        else:
            untimed.append("method %s (no row in METHOD_ROW)" % fn)
    rows += [dict(r, name="op " + r["name"]) for r in parse_rows(OPERATORS) + parse_rows(COST_OPERATORS)]
    rows += construct_rows()
    rows += kind_rows()
    rows += precision_rows()
    seen, out = set(), []
    for r in rows:
        if KINDS_ONLY and "kind" not in r:
            continue
        if r["name"] not in seen and any(o in r["name"] for o in only.split(",")):
            seen.add(r["name"])
            out.append(r)
    return out, untimed


def script(rows, out, tmp):
    lines = ['sc_out = fopen("%s", "w");' % out, 'sc_dir = "%s";' % tmp,
             "sc_n = 0; sc_dt = 0; sc_reps = 0; sc_t0 = 0; sc_t1 = 0; sc_best = 0; sc_all = 0; sc_r = 0; sc_m = 0; sc_k = 0; sc_x = 0; sc_f = 0; sc_pv = 0;"]
    for i, r in enumerate(rows):
        if "construct" in r:
            lines += construct_lines(i, r, tmp)
            continue
        make = r.get("make_text") or " ".join(MAKE[m] for m in r["makes"])
        sizes = r.get("sizes") or [r["n"] * scale for scale in SCALES]
        for step, size in enumerate(sizes):
            # The largest size only when the one before took under 50 ms (doubling: 2 s).
            limit = 2000000 if DOUBLING or "sizes" in r or step == 1 else 50000
            guard = "" if step == 0 else "if sc_dt < %d\n" % limit
            # One run untimed first: the pools of records and blocks grow to the size's needs
            # then, and the runs timed after it reuse them, as a session's later commands do.
            lines.append(
                "%ssc_n = %d; sc_dt = 1e9;\ntry\n  %s\n  %s;\n  sc_reps = 0; sc_t0 = clock();\n"
                "  sc_best = 1e12; sc_all = 0;\n"
                "  do\n    sc_r = 0; sc_t0 = clock(); %s;\n    sc_t1 = clock() - sc_t0; sc_reps = sc_reps + 1;\n"
                "    sc_all = sc_all + sc_t1; if sc_t1 < sc_best, sc_best = sc_t1; end\n"
                "  until (sc_all > 20000 && sc_reps >= 3) || (sc_all > 1000000 && sc_reps >= 2) || sc_reps >= 2000;\n"
                '  sc_dt = sc_best; fprintf(sc_out, "%d %%d %%.6g\\n", sc_n, sc_dt);\n'
                "catch anything\n  sc_dt = 1e9;\nend\n%s"
                % (guard, size, make, r["expr"], r["expr"], i, "end\n" if guard else ""))
            lines.append("global.mpf_ndigits = 128; sc_r = 0; v = 0; w = 0; M = 0; A = 0; L = 0; S = 0; S2 = 0; T = 0; sp = 0; tx = 0; z = 0; K = 0; K2 = 0; E = 0; O = 0; TO = 0;")
    lines += ["close(sc_out);", "4242"]
    return "\n".join(lines) + "\n"


def time_rows(rows, tmp):
    path, out = os.path.join(tmp, "scaling.vm"), os.path.join(tmp, "scaling.txt")
    with open(path, "w") as fh:
        fh.write(script(rows, out, tmp))
    # The C library keeps what is freed, so that runs after the first reuse memory instead of
    # having the kernel clear fresh pages, a cost of the machine that no algorithm changes. No
    # block is mapped apart: a block over the largest threshold (32 MB) would be, and given
    # back when freed (a sparse solve of a million unknowns took 0.8 s that way, 0.3 s not).
    keep = {"MALLOC_MMAP_THRESHOLD_": str(32 << 20), "MALLOC_TRIM_THRESHOLD_": str(1 << 32),
            "MALLOC_MMAP_MAX_": "0"}
    run_script_on(velmo, path, cpu, 3600, keep)
    times = {}
    for line in open(out):
        i, n, t = line.split()
        times.setdefault(int(i), []).append((int(n), float(t)))
    return times



# ---- text work beside Python's ----
# The same jobs on texts of ten million characters and on files, timed by each side's processor
# clock in the same run (Velmo in one console, Python in a process of its own, both on the one
# processor): the best of a few runs, each run repeating the job reps times. The target is a
# ratio of at most 1.5. Python's appending (to a text of ten million characters, or from the
# empty text to one) runs in a function, where it lengthens its text in place; its lines are read in text mode and, for the ratio's other side, as bytes.
# name | reps | Velmo job | Python job
TEXT_ROWS = """
slice          | 20 | tt_r = tt_a[2:tt_n-1]; | r = a[1:n-1]
append         |  3 | tt_s = tt_a; for tt_k = 1:1000, tt_s = tt_s + tt_c; end | append()
grow by appends |  1 | tt_s = ""; for tt_k = 1:100000, tt_s = tt_s + tt_c; end | grow()
replace one    | 10 | tt_r = tt_one(tt_q); | r = one.sub("R", q, count=1)
replace all    |  3 | tt_r = tt_all(tt_q); | r = every.sub("BETA", q)
readline       |  1 | tt_f = fopen(tt_long, "r"); for tt_k = 1:tt_nlong, tt_r = tt_f.readline(); end; close(tt_f); | read_lines(long_path, n_long, "r")
readline short |  1 | tt_f = fopen(tt_short, "r"); for tt_k = 1:tt_nshort, tt_r = tt_f.readline(); end; close(tt_f); | read_lines(short_path, n_short, "r")
"""
# Python's bytes reader for the rows that read lines, printed beside its text reader.
TEXT_BYTES = {"readline": 'read_lines(long_path, n_long, "rb")',
              "readline short": 'read_lines(short_path, n_short, "rb")'}
TEXT_RUNS = 3
TEXT_N = 10000000
TEXT_LONG_LINES = 500000    # of 99 characters and a newline: 50 MB
TEXT_SHORT_LINES = 1500000  # of 7 characters and a newline


def text_rows():
    return [[p.strip() for p in line.split("|")] for line in TEXT_ROWS.strip().splitlines()]


def write_text_files(tmp):
    long_path, short_path = os.path.join(tmp, "text_long.txt"), os.path.join(tmp, "text_short.txt")
    with open(long_path, "w") as fh:
        fh.write(("%099d\n" % 7) * TEXT_LONG_LINES)
    with open(short_path, "w") as fh:
        fh.write("".join("%07d\n" % k for k in range(TEXT_SHORT_LINES)))
    return long_path, short_path


def time_text_velmo(tmp, long_path, short_path):
    out, path = os.path.join(tmp, "text_velmo.txt"), os.path.join(tmp, "text.vm")
    lines = ['tt_out = fopen("%s", "w");' % out,
             'tt_n = %d; tt_a = tt_n * "x"; tt_c = 100 * "y";' % TEXT_N,
             'tt_q = floor(tt_n / 17) * "alpha beta gamma " + "Q";',
             'tt_one = regsub["Q", "R", ""]; tt_all = regsub["beta", "BETA", "g"];',
             'tt_long = "%s"; tt_nlong = %d; tt_short = "%s"; tt_nshort = %d;'
             % (long_path, TEXT_LONG_LINES, short_path, TEXT_SHORT_LINES),
             "tt_r = 0; tt_s = 0; tt_f = 0; tt_k = 0; tt_j = 0; tt_t0 = 0; tt_d = 0; tt_best = 0;"]
    for i, (name, reps, job, _) in enumerate(text_rows()):
        lines.append("tt_best = 1e300; for tt_j = 1:%d, tt_t0 = clock(); for tt_i = 1:%s, %s end; "
                     "tt_d = (clock() - tt_t0) / %s; if tt_d < tt_best, tt_best = tt_d; end; end; "
                     'fprintf(tt_out, "%d %%.6f\\n", tt_best * 0.001); tt_r = 0; tt_s = 0;'
                     % (TEXT_RUNS, reps, job, reps, i))
    lines += ["close(tt_out);", "4242"]
    with open(path, "w") as fh:
        fh.write("\n".join(lines) + "\n")
    run_script_on(velmo, path, cpu, 1800)
    return {int(k): float(v) for k, v in (l.split() for l in open(out))}


def time_text_python(long_path, short_path):
    body = ["import re, time",
            "n = %d; a = n * 'x'; c = 100 * 'y'" % TEXT_N,
            "q = (n // 17) * 'alpha beta gamma ' + 'Q'",
            "one = re.compile('Q'); every = re.compile('beta')",
            "long_path, n_long, short_path, n_short = %r, %d, %r, %d"
            % (long_path, TEXT_LONG_LINES, short_path, TEXT_SHORT_LINES),
            "def append():\n    s = a\n    for k in range(1000):\n        s = s + c\n    return s",
            "def grow():\n    s = ''\n    for k in range(100000):\n        s = s + c\n    return s",
            "def read_lines(path, count, mode):\n    with open(path, mode) as f:\n"
            "        for k in range(count):\n            r = f.readline()",
            "def best(job, reps):\n    b = None\n    for _ in range(%d):\n        t0 = time.process_time()\n"
            "        for _ in range(reps): job()\n        d = (time.process_time() - t0) / reps\n"
            "        b = d if b is None else min(b, d)\n    return b * 1000" % TEXT_RUNS]
    for i, (name, reps, _, job) in enumerate(text_rows()):
        body.append("def job_%d():\n    global r\n    %s" % (i, job))
        body.append("print(%d, best(job_%d, %s), end=' ')" % (i, i, reps))
        if name in TEXT_BYTES:
            body.append("def bytes_%d():\n    %s" % (i, TEXT_BYTES[name]))
            body.append("print(best(bytes_%d, %s), end='')" % (i, reps))
        body.append("print()")
    python = "/usr/bin/python3" if os.path.exists("/usr/bin/python3") else sys.executable
    out = subprocess.run(["taskset", "-c", str(cpu), python, "-c", "\n".join(body)],
                         check=True, capture_output=True, text=True).stdout
    got = {}
    for line in out.splitlines():
        parts = line.split()
        got[int(parts[0])] = [float(x) for x in parts[1:]]
    return got


def text_block():
    with tempfile.TemporaryDirectory() as tmp:
        long_path, short_path = write_text_files(tmp)
        tv = time_text_velmo(tmp, long_path, short_path)
        tp = time_text_python(long_path, short_path)
    print("\ntext work beside Python's (ms, best of %d; target: ratio at most 1.5)" % TEXT_RUNS)
    print("%-16s %10s %10s %7s %10s" % ("row", "velmo", "python", "ratio", "py bytes"))
    for i, (name, _, _, _) in enumerate(text_rows()):
        v, p = tv.get(i), tp.get(i, [])
        ratio = "%.2f" % (v / p[0]) if v is not None and p and p[0] > 0 else "-"
        print("%-16s %10.3f %10.3f %7s %10s" % (name, v if v is not None else float("nan"),
                                                p[0] if p else float("nan"), ratio,
                                                "%.3f" % p[1] if len(p) > 1 else ""))


def main():
    if TEXTS_ONLY:
        text_block()
        return
    rows, untimed = plan()
    with tempfile.TemporaryDirectory() as tmp:
        times = time_rows(rows, tmp)
    width = max([len(SCALES)] + [len(r.get("sizes", ())) for r in rows])
    heads = ["t(%sn) us" % ("" if k == 1 else k) for k in SCALES] + ["t%d us" % k for k in range(len(SCALES), width)]
    print("%-22s %8s %s %s %5s" % ("row", "n", " ".join("%11s" % h for h in heads),
                                  " ".join(["%6s" % "growth"] + [" " * 6] * (width - 2)), "algo"))
    flagged, failed = [], []
    for i, r in enumerate(rows):
        t = times.get(i, [])
        if len(t) < 2:
            failed.append(r["name"])
            continue
        growths = [math.log(max(b, 1.0) / max(a, 1.0)) / math.log(nb / na) for (na, a), (nb, b) in zip(t, t[1:])]
        # Beyond when every decade measured grows faster: a step that only the largest size
        # takes is the memory's (caches, pages), not the algorithm's.
        beyond = min(growths) > r["expect"] + 0.35
        cells = ["%11.0f" % x for _, x in t] + [" " * 11] * (width - len(t))
        steps = ["%6.2f" % g for g in growths] + [" " * 6] * (width - 1 - len(growths))
        line = "%-22s %8d %s %s %5.2f%s" % (r["name"], r["n"], " ".join(cells), " ".join(steps), r["expect"], "  >" if beyond else "")
        print(line)
        if beyond:
            flagged.append(line)
    print("\nrows beyond their algorithm's growth: %d of %d" % (len(flagged), len(rows) - len(failed)))
    for line in flagged:
        print(line)
    if failed:
        print("\nrows that did not run at two sizes (%d): %s" % (len(failed), ", ".join(failed)))
    print("\nnot timed (%d): %s" % (len(untimed), ", ".join(untimed)))
    if not KINDS_ONLY and not only:
        text_block()


# ---- The console axis ----
# The console's own processor time per displayed line and per typed character, the program run
# in a tmux pane of 80 x 24 as a user runs it: a matrix, a row and printf lines shown, one long
# command pasted. Each size is timed by the processor time the velmo process used (from /proc),
# from the command's keys to its last line on the screen; `cat` of as many lines in the same
# pane is the reference (its wall time, since the terminal is what it waits for). The growth is
# flagged as the other rows are: beyond 0.35 over linear at every step.
import shutil, subprocess, time

CONSOLE_ROWS = [
    # name, sizes, setup, command (sc_n the size), how many lines it shows
    ("display matrix", (10000, 100000, 1000000), "sc_m = ones(round(sqrt(sc_n)))", "sc_m, 77777"),
    ("display row", (10000, 100000, 1000000), "sc_r = 1:sc_n", "sc_r, 77777"),
    ("printf lines", (10000, 100000, 1000000), "", 'for sc_k = 1:sc_n, printf("%d\\n", sc_k); end, 77777'),
    # Under a UTF-8 locale (the bench's own), lines past ASCII are drawn a character at a time.
    ("printf UTF-8 lines", (10000, 100000, 1000000), "", 'for sc_k = 1:sc_n, printf("%d é字\\n", sc_k); end, 77777'),
    ("typed characters", (10000, 30000, 100000), "", None),
]


PANES = iter(range(1 << 30))


def console_pane(tmp, sock, command):
    # A pane of its own server each time: a server just told to end may still hold its name.
    sock = "%s-%d" % (sock, next(PANES))
    subprocess.run(["tmux", "-L", sock, "-f", "/dev/null", "new-session", "-d", "-s", "b", "-x", "80", "-y", "24",
                    "HOME=%s exec %s" % (tmp, command)], check=True)
    return sock


def pane_text(sock):
    return subprocess.run(["tmux", "-L", sock, "capture-pane", "-p", "-t", "b"], capture_output=True, text=True).stdout


def wait_line(sock, pattern, limit=300):
    end = time.time() + limit
    while time.time() < end:
        if re.search(pattern, pane_text(sock), re.M):
            return True
        time.sleep(0.02)
    return False


def cpu_seconds(pid):
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def send(sock, text):
    subprocess.run(["tmux", "-L", sock, "send-keys", "-t", "b", "-l", text], check=True)
    subprocess.run(["tmux", "-L", sock, "send-keys", "-t", "b", "Enter"], check=True)


def console_time(tmp, n, setup, command):
    """Processor seconds of velmo for the command at size n, and its wall seconds."""
    sock = "velmo-bench-%d" % os.getpid()
    sock = console_pane(tmp, sock, velmo)
    try:
        wait_line(sock, r"^>>")
        pid = int(subprocess.run(["tmux", "-L", sock, "display", "-p", "-t", "b", "#{pane_pid}"],
                                 capture_output=True, text=True).stdout)
        send(sock, "sc_n = %d;" % n)
        if setup:
            send(sock, setup.replace("sc_n", str(n)) + ";")
        send(sock, "88888")
        wait_line(sock, r"^ +88888$")
        c0, t0 = cpu_seconds(pid), time.time()
        if command is None:
            paste = os.path.join(tmp, "paste.txt")
            with open(paste, "w") as f:
                f.write("sc_s = sum([" + "1," * (n // 2 - 1) + "1]), 77777")
            subprocess.run(["tmux", "-L", sock, "load-buffer", paste], check=True)
            subprocess.run(["tmux", "-L", sock, "paste-buffer", "-t", "b"], check=True)
            send(sock, "")
        else:
            send(sock, command.replace("sc_n", str(n)))
        ok = wait_line(sock, r"^ +77777$")
        return (cpu_seconds(pid) - c0, time.time() - t0) if ok else (None, None)
    finally:
        subprocess.run(["tmux", "-L", sock, "kill-server"], capture_output=True)


def cat_time(tmp, n):
    """Wall seconds of cat showing n lines in the same pane."""
    sock = "velmo-bench-cat-%d" % os.getpid()
    lines = os.path.join(tmp, "lines.txt")
    with open(lines, "w") as f:
        f.write("".join("%d\n" % k for k in range(1, n + 1)) + "77777\n")
    sock = console_pane(tmp, sock, "sh")
    try:
        t0 = time.time()
        send(sock, "cat %s" % lines)
        wait_line(sock, r"^77777$")
        return time.time() - t0
    finally:
        subprocess.run(["tmux", "-L", sock, "kill-server"], capture_output=True)


def console_main():
    if not shutil.which("tmux"):
        sys.exit("the console axis needs tmux")
    print("%-18s %9s %12s %12s %12s %12s %7s" % ("row", "n", "cpu s", "us/unit", "wall s", "cat wall s", "growth"))
    flagged = []
    with tempfile.TemporaryDirectory() as tmp:
        for name, sizes, setup, command in CONSOLE_ROWS:
            prev = None
            growths = []
            for n in sizes:
                cpu, wall = console_time(tmp, n, setup, command)
                if cpu is None:
                    print("%-18s %9d  did not finish" % (name, n))
                    break
                growth = ""
                if prev:
                    g = math.log(max(cpu, 0.01) / max(prev[1], 0.01)) / math.log(n / prev[0])
                    growths.append(g)
                    growth = "%7.2f" % g
                ref = "%12.2f" % cat_time(tmp, n) if command is not None else " " * 12
                print("%-18s %9d %12.2f %12.2f %12.2f %s %s" % (name, n, cpu, cpu / n * 1e6, wall, ref, growth))
                prev = (n, cpu)
            if growths and min(growths) > 1.35:
                flagged.append(name)
    print("\nconsole rows beyond linear growth: %d of %d%s" % (len(flagged), len(CONSOLE_ROWS),
                                                              (": " + ", ".join(flagged)) if flagged else ""))


if __name__ == "__main__":
    console_main() if CONSOLE_ONLY else main()
