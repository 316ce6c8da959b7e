#!/usr/bin/env python3
"""Writes tests/unit/fft_prime_rows.inc: exact discrete Fourier transforms of lengths whose
factors hold a prime of a few dozen, or an 11 or 13 among small ones (the lengths fft takes
through its own mixed-radix plan), for the test that checks fft and ifft
against them.

    python3 tools/fft_prime_reference.py          (needs python3-numpy and python3-mpmath)

Each transform is summed directly, point by point, in extended precision (NumPy's long double,
64-bit mantissa) from roots of unity that mpmath gives to 30 digits, and only then rounded to
double: the reference shares nothing with an FFT and is a thousand times more accurate than a
transform in doubles can be. Each case lists its length, whether the input is complex, whether
it is the inverse (divided by the length), the largest magnitude of the exact result, and the
exact result at about a hundred places spread over the length (all of them for short lengths),
both ends and the middle among them.

The inputs are exact in binary, so that the test makes the very same numbers with integer
arithmetic: real part x_k = ((7k^2 + 3k) mod 23) - 11 + (k mod 4) / 4, imaginary part (complex
inputs) y_k = ((k^2 + 5k) mod 13) - 6 - (k mod 2) / 2, k counting from 0.
"""
import pathlib
import mpmath
import numpy as np
from generated import peers_note

mpmath.mp.dps = 30

# length, complex input, inverse. 2 37, 3 53, 37 53, 53^2, 2^2 3 5 37 (the passes of
# four, three and five before the prime), 2 3 7 37 (two and the odd-prime pass for 7), 61 67;
# then lengths past 4,096 of no factor above 13 but an 11 or 13 among them, which take the same
# passes: 2 3^3 7 11, 2 3 5 11 13, 2^2 3^2 11 13 (fours, threes, then 11 and 13); and shorter
# ones with two factors of 11 or 13, which take them too: 11^2, 2^3 11 13, 2^5 11^2, 2^3 3 13^2.
CASES = [(74, False, False), (74, True, True), (159, True, False), (1961, False, False), (1961, True, True),
         (2809, True, False), (2809, False, True), (2220, True, False), (2220, True, True), (1554, True, False),
         (4087, False, False), (4158, False, False), (4290, True, True), (5148, True, False),
         (121, True, False), (1144, False, False), (3872, True, True), (4056, True, False)]


def input_of(n, cplx):
    k = np.arange(n, dtype=np.int64)
    x = ((7 * k * k + 3 * k) % 23 - 11).astype(np.longdouble) + (k % 4).astype(np.longdouble) / 4
    if not cplx:
        return x.astype(np.clongdouble)
    y = ((k * k + 5 * k) % 13 - 6).astype(np.longdouble) - (k % 2).astype(np.longdouble) / 2
    return x + 1j * y


def roots(n, sign):
    """exp(sign 2 pi i r / n) for r < n, in long double from 30 digits."""
    out = np.empty(n, dtype=np.clongdouble)
    for r in range(n):
        c = mpmath.cos(2 * mpmath.pi * r / n)
        s = mpmath.sin(2 * mpmath.pi * r / n)
        out[r] = np.longdouble(mpmath.nstr(c, 25)) + 1j * sign * np.longdouble(mpmath.nstr(s, 25))
    return out


def exact_dft(x, inverse):
    n = len(x)
    w = roots(n, 1 if inverse else -1)
    j = np.arange(n, dtype=np.int64)
    y = np.empty(n, dtype=np.clongdouble)
    for k0 in range(0, n, 64):
        k = np.arange(k0, min(n, k0 + 64), dtype=np.int64)
        y[k0:k0 + len(k)] = w[np.outer(k, j) % n] @ x
    return y / n if inverse else y


def places(n):
    if n <= 128:
        return list(range(n))
    step = n // 100
    return sorted(set(range(0, n, step)) | {1, 2, n // 2, n - 2, n - 1} | {(37 * i * i + 11) % n for i in range(24)})


lines = ["// Written by tools/fft_prime_reference.py from exact transforms summed in extended precision;",
         "// do not edit.", peers_note("//", "numpy", "mpmath"), "const FftPrimeCase kFftPrimeCases[] = {"]
rows = []
for n, cplx, inverse in CASES:
    y = exact_dft(input_of(n, cplx), inverse)
    norm = float(np.max(np.abs(y)))
    picked = places(n)
    lines.append("    {%d, %s, %s, %r, %d, %d}," % (n, "true" if cplx else "false", "true" if inverse else "false", norm,
                                               len(rows), len(picked)))
    rows += [(p, float(y[p].real), float(y[p].imag)) for p in picked]
lines.append("};")
lines.append("const FftPrimePlace kFftPrimePlaces[] = {")
lines += ["    {%d, %r, %r}," % r for r in rows]
lines.append("};")
out = pathlib.Path(__file__).resolve().parent.parent / "tests" / "unit" / "fft_prime_rows.inc"
out.write_text("\n".join(lines) + "\n")
print("%d cases, %d places written to %s" % (len(CASES), len(rows), out))
