#!/usr/bin/env python3
"""Every file of the tree that a generator writes, and the one check the test command runs over
them all.

    python3 tools/generated.py --check     (tools/setup.sh test) fails on a stale file
    python3 tools/generated.py --stamp     records the stamps of the files checked by stamp
    python3 tools/generated.py --list      the table: file, generator, how it is checked

Three ways of checking:
- rerun: the generator needs only Python's standard library (or mpmath, which the test command
  installs) and a few seconds; it is run again in a scratch copy of the tree and its output must
  be the file to the byte.
- stamp: the generator runs for minutes. tools/generated_stamps.txt records a digest of the
  generator and of the file; the check fails where the file or its generator changed since, so
  neither changes without the other being written again. After running such a generator, record
  it with --stamp.
- peer: the rows are a peer's answers (NumPy, SciPy), which move in their last digits from one
  version of the peer to the next. The file is stamped as above, and its header names the
  versions that wrote it (the line peers_note writes). Where the Python running the check has
  the peers (tools/setup.sh bench installs them; /usr/bin/python3 tools/generated.py --check),
  the generator is run again as well and each row compared with the file's: the same rows, the
  same texts, and every number within the row's tolerance (ROW_RULES: a fraction of what the
  file's test allows), not to the byte. Written again by another version, within those
  tolerances, the file is simply stamped again.
"""
import hashlib
import importlib
import os
import re
import shutil
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
STAMPS = os.path.join(ROOT, "tools", "generated_stamps.txt")

# (files written, the command from the tree's root (">" sends its standard output to the first
# file), how it is checked, the peers it imports)
GENERATED = [
    (["tests/unit/extreme_args_rows.inc"], ["tools/extreme_args.py"], "rerun", []),
    (["tests/unit/wrong_calls_rows.inc"], ["tools/wrong_calls.py"], "rerun", []),
    (["tests/unit/help_claims_rows.inc"], ["tools/help_claims.py"], "rerun", []),
    (["tests/unit/interrupt_kinds_rows.inc"], ["tools/interrupt_kinds.py"], "rerun", []),
    (["tests/unit/regex_python_rows.inc"], ["tests/unit/regex_python_rows.py"], "rerun", []),
    (["tests/unit/band_reads_rows.inc"], ["tools/band_reads_reference.py"], "rerun", []),
    (["tests/unit/factorial_reference_rows.inc"], ["tools/factorial_reference.py"], "rerun", []),
    (["tests/unit/line_bytes_rows.inc"], ["tools/line_bytes_reference.py"], "rerun", []),
    (["tests/unit/density_reference_rows.inc"], ["tools/density_reference.py"], "rerun", ["mpmath"]),
    (["tests/unit/int1d_reference_rows.inc"], ["tools/int1d_reference.py"], "rerun", ["mpmath"]),
    (["src/kernels/elements/atan_coefficients.inc"], [">", "tools/atan_coefficients.py"], "rerun", ["mpmath"]),
    (["src/kernels/elements/asin_coefficients.inc"], [">", "tools/asin_coefficients.py"], "rerun", ["mpmath"]),
    (["tests/unit/special_pairs_reference_rows.inc"], ["tools/special_pairs_reference.py"], "rerun", ["mpmath"]),
    # mpmath at high precision over many points: minutes of processor time.
    (["tests/unit/binomial_reference_rows.inc"], ["tools/binomial_reference.py"], "stamp", ["mpmath"]),
    (["tests/unit/complex_reference_rows.inc"], ["tools/complex_reference.py"], "stamp", ["mpmath"]),
    (["tests/unit/special_reference_rows.inc"], ["tools/special_reference.py"], "stamp", ["mpmath"]),
    (["tests/unit/reduction_reference_rows.inc"], ["tools/reduction_reference.py"], "stamp", ["mpmath"]),
    (["src/kernels/special/temme_gamma_coefficients.inc"], ["tools/temme_gamma_coefficients.py"], "stamp", []),
    # Derived with sympy, which the test command does not install.
    (["src/kernels/numeric/rk45_dense_coefficients.inc"], [">", "tools/rk_dense_output.py"], "stamp", []),
    (["src/kernels/elements/powlog_tables.cpp"], [">", "tools/powlog_tables.py"], "stamp", ["mpmath"]),
    # Read from the system's libm by gdb with the C library's debugging symbols.
    (["src/platform/libm_tables.inc"], [">", "tools/libm_tables.py"], "stamp", []),
    (["src/kernels/numeric/special_fast_coefficients.inc"], ["tools/special_fast_coefficients.py"], "stamp",
     ["mpmath"]),
    (["src/kernels/numeric/special_fast_gamma_coefficients.inc"], ["tools/special_fast_gamma_coefficients.py"],
     "stamp", ["mpmath"]),
    (["src/kernels/numeric/special_pairs_coefficients.inc"], ["tools/special_pairs_coefficients.py"], "stamp",
     ["mpmath"]),
    (["tests/scripts/elementary/square_rounding.vm"], [">", "tools/square_reference.py"], "stamp",
     ["mpmath"]),
    # Written by a peer.
    (["tests/unit/goodness_of_fit_rows.inc"], ["tools/distribution_bins.py"], "peer",
     ["mpmath", "numpy", "scipy"]),
    (["tests/unit/fft_prime_rows.inc"], ["tools/fft_prime_reference.py"], "peer", ["mpmath", "numpy"]),
    (["tests/unit/fft_numpy_rows.inc"], ["tools/fft_reference.py"], "peer", ["numpy"]),
    (["tests/unit/ode_interior_rows.inc", "tests/unit/ode_reference_rows.inc"],
     ["tools/ode_reference.py"], "peer", ["mpmath", "numpy", "scipy"]),
    (["tests/unit/range_search_rows.inc"], ["tools/range_search_reference.py"], "peer", ["numpy"]),
    (["tests/unit/singular_reference_rows.inc"], ["tools/singular_reference.py"], "peer", ["numpy"]),
    (["tests/scripts/sparse/cholesky_factor.vm"], ["tools/sparse_cholesky_reference.py"], "peer",
     ["numpy", "scipy"]),
    (["tests/scripts/general/sort_nan_numpy.vm"], [">", "tools/sort_nan_reference.py"], "peer",
     ["numpy"]),
]



# How far a number of a peer's row may move when another version of the peer writes the row
# again: rule(numbers, i, new) says whether new may stand for numbers[i], the numbers being the
# committed row's outside its texts. Each keeps well inside what the file's test allows, so a
# row that moved within it passes the test as the committed one did.
def exact(numbers, i, new):
    return new == numbers[i]


def relative(r):
    return lambda numbers, i, new: abs(new - numbers[i]) <= r * abs(numbers[i])


def fft_numpy_rule(numbers, i, new):
    # place, real part, imaginary part, the input's scale: the test allows 1e-13 of the scale.
    if i == 0:
        return exact(numbers, i, new)
    return abs(new - numbers[i]) <= (1e-14 * numbers[3] if i < 3 else 1e-15 * numbers[3])


def ode_interior_rule(numbers, i, new):
    # components, points, reltol, abstol, SciPy's dense-output error in tolerance units, then the
    # reference values. The test allows max(4 x SciPy's error, 50) units of abstol + reltol |y|:
    # a reference may move by one unit, and SciPy's error, that version's own measure of its
    # interpolant, by a factor of 2 (below 12.5 units the floor of 50 decides alone).
    if i < 4:
        return exact(numbers, i, new)
    old = numbers[i]
    if i == 4:
        return max(old, new) <= 12.5 or old / 2 <= new <= 2 * old
    return abs(new - old) <= numbers[3] + numbers[2] * abs(old)


ROW_RULES = {
    # SciPy's bin probabilities: far below what a chi-square over 1e5 draws can see.
    "tests/unit/goodness_of_fit_rows.inc": relative(1e-9),
    # mpmath's exact transforms rounded once; NumPy only lays out the inputs.
    "tests/unit/fft_prime_rows.inc": exact,
    "tests/unit/fft_numpy_rows.inc": fft_numpy_rule,
    # The closed forms at 100 digits, rounded once.
    "tests/unit/ode_reference_rows.inc": exact,
    "tests/unit/ode_interior_rows.inc": ode_interior_rule,
    # Positions found: whole numbers.
    "tests/unit/range_search_rows.inc": exact,
    # The test allows 1e-11 relative.
    "tests/unit/singular_reference_rows.inc": relative(1e-12),
    # Script tests compare the printed text.
    "tests/scripts/sparse/cholesky_factor.vm": exact,
    "tests/scripts/general/sort_nan_numpy.vm": exact,
}

PEERS_NOTE = "Peers that wrote it: "


def peers_note(comment, *modules):
    """The header line of a table a peer wrote, naming the versions that wrote its rows."""
    return "%s %s%s" % (comment, PEERS_NOTE, ", ".join(
        "%s %s" % (m, importlib.import_module(m).__version__) for m in modules))


STRING = re.compile(r'"(?:[^"\\]|\\.)*"')
NUMBER = re.compile(r"(?<![\w.])[-+]?(?:\d+\.?\d*|\.\d+)(?:[eE][-+]?\d+)?(?![\w.])")


def split_row(line):
    """A row's texts, its numbers outside them, and what remains with both taken out."""
    texts = STRING.findall(line)
    rest = STRING.sub('""', line)
    numbers = [float(n) for n in NUMBER.findall(rest)]
    return texts, numbers, NUMBER.sub("#", rest)


def compare_rows(out, committed, fresh):
    """Where the rows the generator writes now are not the committed file's within ROW_RULES."""
    def rows(text):
        return [l for l in text.splitlines() if PEERS_NOTE not in l]
    old, new = rows(committed), rows(fresh)
    if len(old) != len(new):
        return ["%s: the generator writes %d lines, the file holds %d" % (out, len(new), len(old))]
    rule, problems = ROW_RULES[out], []
    for k, (a, b) in enumerate(zip(old, new), 1):
        if a == b:
            continue
        ta, na, sa = split_row(a)
        tb, nb, sb = split_row(b)
        if ta != tb or sa != sb or len(na) != len(nb):
            problems.append("%s, line %d: a row the generator no longer writes" % (out, k))
            continue
        moved = [i for i in range(len(na)) if not rule(na, i, nb[i])]
        if moved:
            problems.append("%s, line %d: number %d is %r now, %r in the file, past the row's tolerance"
                            % (out, k, moved[0] + 1, nb[moved[0]], na[moved[0]]))
    return problems[:10]


def script_of(command):
    return command[1] if command[0] == ">" else command[0]


def digest(paths):
    h = hashlib.sha256()
    for p in paths:
        with open(os.path.join(ROOT, p), "rb") as f:
            h.update(f.read())
    return h.hexdigest()[:16]


def peer_versions(peers):
    out = []
    for name in peers:
        try:
            out.append("%s-%s" % (name, importlib.import_module(name).__version__))
        except ImportError:
            out.append(name + "-?")
    return ",".join(out) or "-"


def read_stamps():
    stamps = {}
    if os.path.exists(STAMPS):
        for line in open(STAMPS):
            if line.strip() and not line.startswith("#"):
                out, gen, data, peers = line.split()
                stamps[out] = (gen, data, peers)
    return stamps


def tracked_files():
    # What git tracks and what it would track: a generator's new input counts before its commit.
    names = subprocess.run(["git", "ls-files", "-z", "--cached", "--others", "--exclude-standard"],
                           cwd=ROOT, check=True, capture_output=True).stdout.decode().split("\0")
    return [n for n in names if n and os.path.isfile(os.path.join(ROOT, n))]


def rerun(scratch, entry):
    outputs, command, _, _ = entry
    if command[0] == ">":
        with open(os.path.join(scratch, outputs[0]), "wb") as f:
            r = subprocess.run([sys.executable] + command[1:], cwd=scratch, stdout=f,
                               stderr=subprocess.PIPE)
    else:
        r = subprocess.run([sys.executable] + command, cwd=scratch, capture_output=True)
    if r.returncode != 0:
        return ["%s failed (%d): %s" % (" ".join(command), r.returncode, r.stderr.decode()[-400:])]
    stale = []
    for out in outputs:
        with open(os.path.join(scratch, out), "rb") as a, open(os.path.join(ROOT, out), "rb") as b:
            fresh, committed = a.read(), b.read()
        if entry[2] == "peer":
            stale += compare_rows(out, committed.decode(), fresh.decode())
        elif fresh != committed:
            stale.append("%s is not what %s writes now: run it again" % (out, " ".join(command)))
    return stale


def peers_installed(peers):
    try:
        for name in peers:
            importlib.import_module(name)
    except ImportError:
        return False
    return True


def check():
    problems = []
    stamps = read_stamps()
    for outputs, command, how, peers in GENERATED:
        if how == "rerun":
            continue
        for out in outputs:
            if how == "peer" and PEERS_NOTE not in open(os.path.join(ROOT, out)).read():
                problems.append("%s does not name the peers' versions that wrote it (peers_note)" % out)
            have = stamps.get(out)
            now = (digest([script_of(command)]), digest([out]))
            if have is None:
                problems.append("%s has no stamp: run python3 tools/generated.py --stamp" % out)
            elif have[:2] != now:
                which = "its generator " + script_of(command) if have[0] != now[0] else "the file"
                problems.append("%s: %s changed since the file was last written (by %s); run %s, "
                                "then python3 tools/generated.py --stamp"
                                % (out, which, have[2], " ".join(command)))
    listed = {out for e in GENERATED for out in e[0]}
    problems += ["%s is stamped but no generator of the table writes it" % out
                 for out in stamps if out not in listed]
    with tempfile.TemporaryDirectory(prefix="velmo-generated-") as scratch:
        for name in tracked_files():
            dst = os.path.join(scratch, name)
            os.makedirs(os.path.dirname(dst), exist_ok=True)
            shutil.copyfile(os.path.join(ROOT, name), dst)
        entries = [e for e in GENERATED
                   if e[2] == "rerun" or (e[2] == "peer" and peers_installed(e[3]))]
        with ThreadPoolExecutor(max_workers=max(1, min(4, os.cpu_count() or 1))) as pool:
            for found in pool.map(lambda e: rerun(scratch, e), entries):
                problems += found
    for p in problems:
        print("generated files: " + p)
    return 1 if problems else 0


def stamp():
    old = read_stamps()
    lines = ["# Written by python3 tools/generated.py --stamp: file, digest of its generator, digest of",
             "# the file, the peers' versions when it was stamped (? where the peer was not installed).",
             ]
    for outputs, command, how, peers in GENERATED:
        if how == "rerun":
            continue
        for out in outputs:
            gen, data = digest([script_of(command)]), digest([out])
            have = old.get(out)
            versions = have[2] if have and have[:2] == (gen, data) else peer_versions(peers)
            lines.append("%s %s %s %s" % (out, gen, data, versions))
    with open(STAMPS, "w") as f:
        f.write("\n".join(lines) + "\n")
    return 0


def listing():
    for outputs, command, how, peers in GENERATED:
        print("%-48s %-6s %s%s" % (" ".join(outputs), how, " ".join(command),
                                    "  (" + ", ".join(peers) + ")" if peers else ""))
    return 0


if __name__ == "__main__":
    modes = {"--check": check, "--stamp": stamp, "--list": listing}
    if len(sys.argv) != 2 or sys.argv[1] not in modes:
        print(__doc__.split("\n\n")[1], file=sys.stderr)
        sys.exit(2)
    sys.exit(modes[sys.argv[1]]())
