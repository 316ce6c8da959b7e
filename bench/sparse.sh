#!/usr/bin/env bash
# Times A \ b for the 2-D Laplacian of a 300 x 300 grid (90,000 unknowns) through the sparse
# left division against CXSparse's ordered Cholesky solve alone; sum(x) is about 288472702.47.
# usage: bench/sparse.sh [build-dir] [grid side]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(realpath "${1:-$here/../build}")
side=${2:-300}
openblas=$(ls /usr/lib/x86_64-linux-gnu/openblas-pthread/libopenblas.a 2>/dev/null | head -1)
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
g++ -std=c++20 -O2 -ffp-contract=off -I"$here/../src" "$here/sparse_driver.cpp" \
  "$here/../src/programs/finite_test.cpp" -DVELMO_NONFINITE_IS_INF=1 \
  "$build/libvelmo_core.a" "$openblas" -lgfortran -lpthread -lncursesw -lncurses -ltinfo \
  -lpcre -lcxsparse -lumfpack -lgmp -lfftw3 -lsleef -lm -o "$out/sparse_driver" 2> "$out/log" ||
  { cat "$out/log"; exit 1; }
"$out/sparse_driver" "$side"
