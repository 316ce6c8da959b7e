"""The rows of the whole-library table (bench/library.py --table): every builtin of
src/library/builtins/builtin_list.h with a NumPy, SciPy or Python equivalent, beside it, and
for every other builtin the reason it has no row. library.py checks that the two lists name
each builtin exactly once.

A row: builtin | sizes | repetitions per run | Velmo expression | peer expression. In both
expressions {x} stands for the data of the size: for "vec" x at 10^6 elements and X at 10^7
(y, Y the second operand, z, Z complex, p, P in (0, 1), w, W whole numbers up to 170);
"svec" rows, the special functions, whose elements take tens to thousands of nanoseconds
each, at 10^5 (x5, y5, p5) and 10^6 elements instead, so that a row takes about a second; for
"mat" M at 1000 x 1000 and G at 3000 x 3000 (N, H the second operand; {r} the order, {c}
half and {d} twice it); for "fac" the
matrices F5, F10 and F20 (500, 1000, 2000: random plus n on the diagonal, so symmetric
positive definite where S is in the name: S5, S10, S20 - {s} stands for those); "one" rows
run once at the size they name themselves. A factorization is given a fresh copy ({x} + 0)
on both sides, since Velmo keeps the factor of a matrix and would find it made the second
time.
"""

ROWS = """
abs        | vec | 5 | abs({x})                  | np.abs({x})
sign       | vec | 5 | sign({x} - 0.5)           | np.sign({x} - 0.5)
arg        | vec | 3 | arg({z})                  | np.angle({z})
sin        | vec | 3 | sin({x})                  | np.sin({x})
asin       | vec | 3 | asin({x})                 | np.arcsin({x})
cos        | vec | 3 | cos({x})                  | np.cos({x})
acos       | vec | 3 | acos({x})                 | np.arccos({x})
tan        | vec | 3 | tan({x})                  | np.tan({x})
cot        | vec | 3 | cot({x})                  | 1 / np.tan({x})
atan       | vec | 3 | atan({x})                 | np.arctan({x})
atan2      | vec | 3 | atan2({x}, {y})           | np.arctan2({x}, {y})
exp        | vec | 3 | exp({x})                  | np.exp({x})
sec        | vec | 3 | sec({x})                  | 1 / np.cos({x})
csc        | vec | 3 | csc({x})                  | 1 / np.sin({x})
ln         | vec | 3 | ln({x})                   | np.log({x})
log10      | vec | 3 | log10({x})                | np.log10({x})
log2       | vec | 3 | log2({x})                 | np.log2({x})
sinh       | vec | 3 | sinh({x})                 | np.sinh({x})
cosh       | vec | 3 | cosh({x})                 | np.cosh({x})
tanh       | vec | 3 | tanh({x})                 | np.tanh({x})
asinh      | vec | 3 | asinh({x})                | np.arcsinh({x})
acosh      | vec | 3 | acosh({x} + 1)            | np.arccosh({x} + 1)
atanh      | vec | 3 | atanh({x})                | np.arctanh({x})
sqrt       | vec | 5 | sqrt({x})                 | np.sqrt({x})
cbrt       | vec | 3 | cbrt({x})                 | np.cbrt({x})
factorial  | vec | 3 | factorial({w})            | sp.factorial({w})
gamma      | svec | 3 | gamma({x} * 10)           | sp.gamma({x} * 10)
j0         | svec | 3 | j0({x} * 10)              | sp.j0({x} * 10)
j1         | svec | 3 | j1({x} * 10)              | sp.j1({x} * 10)
y0         | svec | 3 | y0({x} * 10)              | sp.y0({x} * 10)
y1         | svec | 3 | y1({x} * 10)              | sp.y1({x} * 10)
yn         | svec | 3 | yn(2, {x} * 10)           | sp.yn(2, {x} * 10)
jn         | svec | 3 | jn(2, {x} * 10)           | sp.jn(2, {x} * 10)
jv         | svec | 3 | jv(2.5, {x} * 10)         | sp.jv(2.5, {x} * 10)
iv         | svec | 3 | iv(2.5, {x} * 10)         | sp.iv(2.5, {x} * 10)
i0         | svec | 3 | i0({x} * 10)              | sp.i0({x} * 10)
i0e        | svec | 3 | i0e({x} * 10)             | sp.i0e({x} * 10)
i1         | svec | 3 | i1({x} * 10)              | sp.i1({x} * 10)
i1e        | svec | 3 | i1e({x} * 10)             | sp.i1e({x} * 10)
k0         | svec | 3 | k0({x} * 10)              | sp.k0({x} * 10)
k0e        | svec | 3 | k0e({x} * 10)             | sp.k0e({x} * 10)
k1         | svec | 3 | k1({x} * 10)              | sp.k1({x} * 10)
k1e        | svec | 3 | k1e({x} * 10)             | sp.k1e({x} * 10)
airy       | svec | 1 | airy({x} * 10)            | sp.airy({x} * 10)
hyperg     | svec | 1 | hyperg(1.5, 2.5, {x})     | sp.hyp1f1(1.5, 2.5, {x})
hyp2f1     | svec | 1 | hyp2f1(0.5, 1.5, 2.5, {p}) | sp.hyp2f1(0.5, 1.5, 2.5, {p})
ei         | svec | 3 | ei({x} * 10)              | sp.expi({x} * 10)
ellie      | svec | 3 | ellie(0.5, {x})           | sp.ellipeinc({x}, 0.5)
ellik      | svec | 3 | ellik(0.5, {x})           | sp.ellipkinc({x}, 0.5)
ellpe      | svec | 3 | ellpe({p})                | sp.ellipe({p})
ellpk      | svec | 3 | ellpk({p})                | sp.ellipkm1({p})
fresnl     | svec | 3 | fresnl({x} * 10)          | sp.fresnel({x} * 10)
igam       | svec | 3 | igam(2.5, {x} * 10)       | sp.gammainc(2.5, {x} * 10)
igamc      | svec | 3 | igamc(2.5, {x} * 10)      | sp.gammaincc(2.5, {x} * 10)
igami      | svec | 1 | igami(2.5, {p})           | sp.gammainccinv(2.5, {p})
incbet     | svec | 3 | incbet(2, 3, {p})         | sp.betainc(2, 3, {p})
incbi      | svec | 1 | incbi(2, 3, {p})          | sp.betaincinv(2, 3, {p})
psi        | svec | 3 | psi({x} * 10)             | sp.psi({x} * 10)
rgamma     | svec | 3 | rgamma({x} * 10)          | sp.rgamma({x} * 10)
shichi     | svec | 3 | shichi({x} * 10)          | sp.shichi({x} * 10)
sici       | svec | 3 | sici({x} * 10)            | sp.sici({x} * 10)
spence     | svec | 3 | spence({x} * 10)          | sp.spence({x} * 10)
zetac      | svec | 3 | zetac({x} * 10 + 1.5)     | sp.zetac({x} * 10 + 1.5)
ndtr       | svec | 3 | ndtr({x} * 4 - 2)         | sp.ndtr({x} * 4 - 2)
erf        | svec | 3 | erf({x} * 4 - 2)          | sp.erf({x} * 4 - 2)
erfc       | svec | 3 | erfc({x} * 4 - 2)         | sp.erfc({x} * 4 - 2)
ndtri      | svec | 3 | ndtri({p})                | sp.ndtri({p})
ceil       | vec | 5 | ceil({x} * 100)           | np.ceil({x} * 100)
fix        | vec | 5 | fix({x} * 100 - 50)       | np.trunc({x} * 100 - 50)
floor      | vec | 5 | floor({x} * 100)          | np.floor({x} * 100)
round      | vec | 5 | round({x} * 100)          | np.round({x} * 100)
real       | vec | 5 | real({z})                 | {z}.real.copy()
imag       | vec | 5 | imag({z})                 | {z}.imag.copy()
conj       | vec | 5 | conj({z})                 | np.conj({z})
isnan      | vec | 5 | isnan({x})                | np.isnan({x})
hasnan     | vec | 5 | hasnan({x})               | np.isnan({x}).any()
isfinite   | vec | 5 | isfinite({x})             | np.isfinite({x})
poly       | vec | 3 | pl({x})                   | np.polyval([4.0, 3.0, 2.0, 1.0], {x})
max        | vec | 5 | max({x})                  | np.max({x})
min        | vec | 5 | min({x})                  | np.min({x})
range      | vec | 5 | range({x})                | (np.min({x}), np.max({x}))
sum        | vec | 5 | sum({x})                  | np.sum({x})
mean       | vec | 5 | mean({x})                 | np.mean({x})
var        | vec | 3 | var({x})                  | np.var({x}, ddof=1)
stddev     | vec | 3 | stddev({x})               | np.std({x}, ddof=1)
dot        | vec | 5 | dot({x}, {y})             | np.dot({x}, {y})
norm       | vec | 5 | norm({x})                 | np.linalg.norm({x})
diff       | vec | 5 | diff({x})                 | np.diff({x})
sort       | vec | 2 | sort({x})                 | np.sort({x}, kind="quicksort")
indexsort  | vec | 2 | indexsort({x})            | np.argsort({x}, kind="quicksort")
reverse    | vec | 5 | reverse({x})              | {x}[::-1].copy()
find       | vec | 5 | find({r})                 | np.nonzero({r})[0]
findall    | vec | 5 | findall({x}, 0 to 0.5)    | np.nonzero(({x} >= 0) & ({x} <= 0.5))[0]
substitute | vec | 5 | substitute({r}, 1, 2)     | np.where({r} == 1, 2.0, {r})
to_set     | vec | 1 | to_set({x})               | np.unique({x})
fft        | vec | 2 | fft({x})                  | np.fft.fft({x})
ifft       | vec | 2 | ifft({z})                 | np.fft.ifft({z})
rand       | vec | 3 | rand(1, {n})              | rng.random({n})
gauss      | vec | 3 | gauss(1, {n})             | rng.standard_normal({n})
normal     | vec | 3 | normal[1, 2](1, {n})      | rng.normal(1, 2, {n})
gammarv    | vec | 3 | gammarv[0, 1, 2](1, {n})  | rng.gamma(2, 1, {n})
betarv     | vec | 3 | betarv[2, 3](1, {n})      | rng.beta(2, 3, {n})
binomial   | vec | 3 | binomial[10, 0.3](1, {n}) | rng.binomial(10, 0.3, {n})
poisson    | vec | 3 | poisson[4](1, {n})        | rng.poisson(4, {n})
chi        | vec | 3 | chi[3](1, {n})            | rng.chisquare(3, {n})
frv        | vec | 3 | frv[3, 5](1, {n})         | rng.f(3, 5, {n})
student    | vec | 3 | student[5](1, {n})        | rng.standard_t(5, {n})
geometric  | vec | 3 | geometric[0.3](1, {n})    | rng.geometric(0.3, {n})
hypergeom  | vec | 3 | hypergeom[50, 20, 10](1, {n}) | rng.hypergeometric(20, 30, 10, {n})
linspace   | vec | 5 | linspace(0, 1, {n})       | np.linspace(0, 1, {n})
zeros      | vec | 5 | zeros(1, {n})             | np.zeros({n})
ones       | vec | 5 | ones(1, {n})              | np.ones({n})
convert    | vec | 5 | convert({x} * 100, "Z")   | ({x} * 100).astype(np.int32)
rowsum     | mat | 5 | rowsum({x})               | np.sum({x}, axis=1)
rowmean    | mat | 5 | rowmean({x})              | np.mean({x}, axis=1)
rowvar     | mat | 3 | rowvar({x})               | np.var({x}, axis=1, ddof=1)
rowstddev  | mat | 3 | rowstddev({x})            | np.std({x}, axis=1, ddof=1)
rowmax     | mat | 5 | rowmax({x})               | np.max({x}, axis=1)
rowmin     | mat | 5 | rowmin({x})               | np.min({x}, axis=1)
rowrange   | mat | 5 | rowrange({x})             | (np.min({x}, axis=1), np.max({x}, axis=1))
columnsum  | mat | 5 | columnsum({x})            | np.sum({x}, axis=0)
columnmean | mat | 5 | columnmean({x})           | np.mean({x}, axis=0)
columnvar  | mat | 3 | columnvar({x})            | np.var({x}, axis=0, ddof=1)
columnstddev | mat | 3 | columnstddev({x})       | np.std({x}, axis=0, ddof=1)
columnmax  | mat | 5 | columnmax({x})            | np.max({x}, axis=0)
columnmin  | mat | 5 | columnmin({x})            | np.min({x}, axis=0)
columnrange | mat | 5 | columnrange({x})         | (np.min({x}, axis=0), np.max({x}, axis=0))
rowsort    | mat | 2 | rowsort({x})              | np.sort({x}, axis=1, kind="quicksort")
columnsort | mat | 2 | columnsort({x})           | np.sort({x}, axis=0, kind="quicksort")
rowindexsort | mat | 2 | rowindexsort({x})       | np.argsort({x}, axis=1, kind="quicksort")
columnindexsort | mat | 2 | columnindexsort({x}) | np.argsort({x}, axis=0, kind="quicksort")
rowreverse | mat | 5 | rowreverse({x})           | {x}[:, ::-1].copy()
columnreverse | mat | 5 | columnreverse({x})     | {x}[::-1, :].copy()
trans      | mat | 5 | trans({x})                | {x}.T.copy()
reshape    | mat | 5 | reshape({x}, {c}, {d})    | {x}.reshape({c}, {d}).copy()
reptile    | mat | 2 | reptile({x}, 2, 2)        | np.tile({x}, (2, 2))
trace      | mat | 5 | trace({x})                | np.trace({x})
sparsity   | mat | 5 | sparsity({x})             | 1 - np.count_nonzero({x}) / {x}.size
identity   | mat | 5 | identity({r})             | np.eye({r})
fft        | mat | 1 | fft({x})                  | np.fft.fft2({x})
ifft       | mat | 1 | ifft({x})                 | np.fft.ifft2({x})
det        | fac | 1 | det({x} + 0)              | np.linalg.det({x} + 0)
inverse    | fac | 1 | inverse({x} + 0)          | np.linalg.inv({x} + 0)
lu         | fac | 1 | lu({x} + 0)               | sl.lu_factor({x} + 0)
LU         | fac | 1 | LU({x} + 0)               | sl.lu({x} + 0)
qr         | fac | 1 | qr({x} + 0)               | sl.qr({x} + 0, mode="raw")
QR         | fac | 1 | QR({x} + 0)               | np.linalg.qr({x} + 0)
svd        | fac | 1 | svd({x} + 0)              | np.linalg.svd({x} + 0)
SVD        | fac | 1 | SVD({x} + 0)              | np.linalg.svd({x} + 0)
rank       | fac | 1 | rank({x} + 0)             | np.linalg.matrix_rank({x} + 0)
cond       | fac | 1 | cond({x} + 0)             | np.linalg.cond({x} + 0)
eig        | fac | 1 | eig({s} + 0)              | np.linalg.eigh({s} + 0)
cholesky   | fac | 1 | cholesky({s} + 0)         | np.linalg.cholesky({s} + 0)
gcd        | one | 3 | gcd(1234567, 7654321)     | math.gcd(1234567, 7654321)
lcm        | one | 3 | lcm(1234567, 7654321)     | math.lcm(1234567, 7654321)
choose     | one | 3 | choose(60, 30)            | math.comb(60, 30)
beta       | one | 3 | beta(2.5, 3.5)            | sp.beta(2.5, 3.5)
ellpj      | one | 3 | ellpj(0.7, 0.3)           | sp.ellipj(0.7, 0.3)
cross      | one | 3 | cross([1, 2, 3], [4, 5, 6]) | np.cross([1, 2, 3], [4, 5, 6])
cspline    | one | 1 | cs_s(xk)                  | cs_s(xk)
splinefit  | one | 1 | splinefit(xs, ys)         | CubicSpline(xs, ys, bc_type="natural")
int1d      | one | 3 | int1d(sin, 0, 100, 1e-10) | quad(np.sin, 0, 100, epsrel=1e-10)
multinomial | one | 1 | multinomial[10, [0.2, 0.3, 0.5]](1000000) | rng.multinomial(10, [0.2, 0.3, 0.5], 1000000)
split      | one | 2 | split(tx)                 | tx.split(" ")
strcmp     | one | 5 | strcmp(tx, ty)            | (tx > ty) - (tx < ty)
trim       | one | 5 | trim(tp)                  | tp.strip()
ltrim      | one | 5 | ltrim(tp)                 | tp.lstrip()
rtrim      | one | 5 | rtrim(tp)                 | tp.rstrip()
regexp     | one | 2 | rxg(tx)                   | [m.span() for m in rx.finditer(tx)]
regsub     | one | 2 | rsw(tw)                   | rw.sub("cat", tw)
sprintf    | one | 3000 | sprintf("%d %g %s", 42, 2.5, "abc") | "%d %g %s" % (42, 2.5, "abc")
sscanf     | one | 3000 | sscanf("42 2.5", "%d %g") | (lambda a: (int(a[0]), float(a[1])))("42 2.5".split())
"""

# Operators that the table names beside the builtins (no builtin of their own).
OPERATOR_ROWS = """
union      | one | 1 | su \\/ sv                 | np.union1d(x, y)
intersect  | one | 1 | su /\\ sw                 | np.intersect1d(x, xy)
"""

# Each builtin without a row, and why. A key ending in "*" names every builtin with that start.
NO_ROW = {
    "trivial": "does nothing (an empty call)",
    "size": "reads the record's shape: constant time on either side",
    "length": "reads the record's shape: constant time on either side",
    "nrows": "reads the record's shape: constant time on either side",
    "ncols": "reads the record's shape: constant time on either side",
    "log": "its base is a parameter of the builtin; ln, log10 and log2 have rows",
    "symm": "makes an empty matrix of a kind NumPy has not (symmetric storage)",
    "upper": "makes an empty matrix of a kind NumPy has not (triangular storage)",
    "lower": "makes an empty matrix of a kind NumPy has not (triangular storage)",
    "band": "makes an empty matrix of a kind NumPy has not (band storage)",
    "binary": "makes an empty matrix of a kind NumPy has not (binary)",
    "clock": "reads the clock",
    "time": "reads the clock",
    "etime": "reads the clock",
    "sleep": "waits",
    "newlist": "makes a container that Python makes in constant time",
    "newstring": "makes an empty string",
    "stack": "makes a container of the language's own",
    "queue": "makes a container of the language's own",
    "newpointer": "makes a pointer of the language's own",
    "newptrset": "makes a pointer set of the language's own",
    "newptrnset": "makes a pointer set of the language's own",
    "fopen": "file access, timed by the disk",
    "close": "file access, timed by the disk",
    "mode": "reads a file value's mode",
    "status": "reads a file value's status",
    "readline": "file access, timed by the disk",
    "writeline": "file access, timed by the disk",
    "fscanf": "file access, timed by the disk",
    "fprintf": "file access, timed by the disk",
    "print": "writes to the console",
    "printf": "writes to the console",
    "disp": "writes to the console",
    "pause": "waits for a key",
    "panic": "ends the program",
    "type": "names a value's kind: constant time",
    "exist": "looks a name up: constant time",
    "matinfo": "describes a value's record",
    "objsizes": "describes the interpreter's records",
    "run": "runs a script file",
    "with": "runs a script file in a scope",
    "dsolve": "an ODE solver whose method, steps and tolerances have no one-to-one peer",
    "hashcode": "the code of the language's own hash tables",
    "_*": "a domain test of the language's own (help \"domains\")",
    "screen_*": "draws on the terminal",
    "zeta": "its second argument is a parameter; zetac has a row",
}
