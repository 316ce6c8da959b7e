#!/usr/bin/env bash
# Times cholesky, S \ b and eig of a symmetric positive definite 1000 x 1000 matrix through the
# system's builtins and operators against the LAPACK calls under them (dpotrf; dpotrf and
# dpotrs; dsyev), and prints the ratios (target: about 1.2 at most).
# usage: bench/symm.sh [build-dir] [order] [repetitions]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(realpath "${1:-$here/../build}")
order=${2:-1000}
reps=${3:-3}
openblas=$(ls /usr/lib/x86_64-linux-gnu/openblas-pthread/libopenblas.a 2>/dev/null | head -1)
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
g++ -std=c++20 -O2 -ffp-contract=off -I"$here/../src" "$here/symm_driver.cpp" \
  "$here/../src/programs/finite_test.cpp" -DVELMO_NONFINITE_IS_INF=1 \
  "$build/libvelmo_core.a" "$openblas" -lgfortran -lpthread -lncursesw -lncurses -ltinfo \
  -lpcre -lcxsparse -lumfpack -lgmp -lfftw3 -lsleef -lm -o "$out/symm_driver" 2> "$out/log" ||
  { cat "$out/log"; exit 1; }
"$out/symm_driver" "$order" "$reps"
