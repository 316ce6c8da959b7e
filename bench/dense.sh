#!/usr/bin/env bash
# Times a 1000 x 1000 dense solve (A \ b on a variable: LU, cache, one refinement step) and a
# 1000 x 1000 product through the system's kernels against the raw LAPACK/BLAS calls under
# them, and prints the ratios (target: at most 1.2).
# usage: bench/dense.sh [build-dir] [order] [repetitions]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(realpath "${1:-$here/../build}")
order=${2:-1000}
reps=${3:-5}
openblas=$(ls /usr/lib/x86_64-linux-gnu/openblas-pthread/libopenblas.a 2>/dev/null | head -1)
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
g++ -std=c++20 -O2 -ffp-contract=off -I"$here/../src" "$here/dense_driver.cpp" \
  "$here/../src/programs/finite_test.cpp" -DVELMO_NONFINITE_IS_INF=1 \
  "$build/libvelmo_core.a" "$openblas" -lgfortran -lpthread -lncursesw -lncurses -ltinfo \
  -lpcre -lcxsparse -lumfpack -lgmp -lfftw3 -lsleef -lm -o "$out/dense_driver" 2> "$out/log" ||
  { cat "$out/log"; exit 1; }
"$out/dense_driver" "$order" "$reps"
