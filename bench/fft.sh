#!/usr/bin/env bash
# fft of 2^20 points through the builtin against the FFTW transform alone, in milliseconds of
# processor time per transform; the ratio should stay within about 1.5. bench/fft_lengths.py
# times the builtin beside NumPy across lengths.
# usage: bench/fft.sh [path/to/velmo]
set -euo pipefail
here=$(dirname "$(realpath "$0")")
velmo=$(realpath "${1:-build/velmo}")
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
g++ -O2 -o "$out/ref" "$here/fft_ref.cpp" -lfftw3
alone=$("$out/ref")
sed "s|FFT_OUT|$out/builtin.txt|" "$here/fft.vm" > "$out/fft.vm"
python3 -c "import sys; sys.path.insert(0, '$here'); from benchlib import run_script_on; run_script_on('$velmo', '$out/fft.vm', 0, 600)"
builtin=$(cat "$out/builtin.txt")
echo "fftw alone: $alone ms  fft builtin: $builtin ms  ratio: $(echo "$builtin / $alone" | bc -l | cut -c1-5)"
