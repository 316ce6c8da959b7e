#!/usr/bin/env bash
# fft of 2^20 points through the builtin against the FFTW transform alone, in milliseconds of
# processor time per transform; the ratio should stay within about 1.5.
# usage: bench/fft.sh [path/to/velmo]
set -euo pipefail
here=$(dirname "$(realpath "$0")")
velmo=${1:-build/velmo}
ref=$(mktemp)
trap 'rm -f "$ref"' EXIT
g++ -O2 -o "$ref" "$here/fft_ref.cpp" -lfftw3
alone=$("$ref")
builtin=$("$here/run.sh" "$here/fft.vm" "$velmo")
echo "fftw alone: $alone ms  fft builtin: $builtin ms  ratio: $(echo "$builtin / $alone" | bc -l | cut -c1-5)"
