#!/usr/bin/env bash
# Times sin, cos, tan, exp, log and products of multiprecision numbers from 1,024 to 65,536 bits
# against MPFR in the same process, each by the processor clock, and prints the ratios (target: at
# most 1.5); the driver fails when a result is not MPFR's truncated value.
# usage: bench/mpf.sh [build-dir] [seconds per cell] [bits ...] [sin|cos|tan|exp|log|x*x ...]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(realpath "${1:-$here/../build}")
shift || true
openblas=$(ls /usr/lib/x86_64-linux-gnu/openblas-pthread/libopenblas.a 2>/dev/null | head -1)
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
g++ -std=c++20 -O2 -ffp-contract=off -I"$here/../src" "$here/mpf_driver.cpp" \
  "$here/../src/programs/finite_test.cpp" -DVELMO_NONFINITE_IS_INF=1 \
  "$build/libvelmo_core.a" "$openblas" -lgfortran -lpthread -lncursesw -lncurses -ltinfo \
  -lpcre -lcxsparse -lmpfr -lgmp -lfftw3 -lsleef -lm -o "$out/mpf_driver" 2> "$out/log" ||
  { cat "$out/log"; exit 1; }
"$out/mpf_driver" "$@"
