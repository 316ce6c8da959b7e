#!/usr/bin/env python3
"""Writes tests/unit/fft_numpy_rows.inc: fft and ifft of rows, columns and matrices of many
lengths (each kind of factor the transforms meet: powers of two, small primes, primes up to
4,093, products of primes beyond the small ones; matrices with a dimension of the mixed-radix
plan's beside one of FFTW's) as NumPy's np.fft gives them, each row the
command that makes the input, the transform, one element (1-based, as the command reads it)
and its real and imaginary parts.

    python3 tools/fft_reference.py          (needs python3-numpy)

The inputs are sin(0.5 k) + (k % 7), and for the complex ones 1i cos(0.3 k) added, k counting
from 0 through the elements in storage order (row by row); a matrix is that row reshaped.
"""
import pathlib
import numpy as np
from generated import peers_note

LENGTHS = [1, 2, 3, 4, 5, 7, 8, 11, 13, 16, 17, 30, 64, 97, 143, 360, 1000, 1024, 2173, 3816, 4093, 4096,
           9152]
COMPLEX_LENGTHS = [6, 17, 143, 1000, 2173]
MATRICES = [(2, 3), (7, 11), (4, 6), (16, 9), (13, 1), (1, 13), (74, 3), (2, 159)]


def real_input(n):
    k = np.arange(n)
    return np.sin(0.5 * k) + k % 7


def complex_input(n):
    k = np.arange(n)
    return real_input(n) + 1j * np.cos(0.3 * k)


def real_text(n):
    return "sin(0.5 * (0:%d)) + (0:%d) %% 7" % (n - 1, n - 1)


def complex_text(n):
    return "%s + 1i * cos(0.3 * (0:%d))" % (real_text(n), n - 1)


def picks(n):
    """The 1-based places read back: the ends, the second, a third of the way and the middle."""
    return sorted({1, min(2, n), n // 3 + 1, n // 2 + 1, n})


ROWS = []


def add(setup, picked, values, scale):
    for k in picked:
        v = values[k - 1]
        ROWS.append((setup, k, float(v.real), float(v.imag), scale))


for n in LENGTHS:
    x = real_input(n)
    add("fr_y = fft(%s);" % real_text(n), picks(n), np.fft.fft(x), float(np.abs(x).sum()))
    add("fr_y = ifft(%s);" % real_text(n), picks(n), np.fft.ifft(x), float(np.abs(x).sum()) / n)
for n in COMPLEX_LENGTHS:
    z = complex_input(n)
    add("fr_y = fft(%s);" % complex_text(n), picks(n), np.fft.fft(z), float(np.abs(z).sum()))
    add("fr_y = ifft(%s);" % complex_text(n), picks(n), np.fft.ifft(z), float(np.abs(z).sum()) / n)
for r, c in MATRICES:
    x = real_input(r * c)
    setup = "fr_y = fft(reshape(%s, %d, %d));" % (real_text(r * c), r, c)
    add(setup, picks(r * c), np.fft.fft2(x.reshape(r, c)).reshape(-1), float(np.abs(x).sum()))
    z = complex_input(r * c)
    setup = "fr_y = ifft(reshape(%s, %d, %d));" % (complex_text(r * c), r, c)
    add(setup, picks(r * c), np.fft.ifft2(z.reshape(r, c)).reshape(-1), float(np.abs(z).sum()) / (r * c))

out = pathlib.Path(__file__).resolve().parent.parent / "tests" / "unit" / "fft_numpy_rows.inc"
with open(out, "w") as f:
    f.write("// Written by tools/fft_reference.py from NumPy's np.fft; do not edit.\n")
    f.write(peers_note("//", "numpy") + "\n")
    for setup, k, re, im, scale in ROWS:
        f.write('{"%s", %d, %r, %r, %r},\n' % (setup, k, re, im, scale))
print("%d rows written to %s" % (len(ROWS), out))
