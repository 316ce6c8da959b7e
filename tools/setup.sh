#!/usr/bin/env bash
# Installs what Velmo needs from Debian where it is missing, builds, then starts or tests.
#   tools/setup.sh start   build and start the console
#   tools/setup.sh test    build, check the layering of src/, its writable globals and its unused
#                          functions, that every generated file is what its generator writes
#                          (tools/generated.py) and that the builtin list's argument counts are
#                          the help pages' (tools/builtin_arity.py), run every test
#   tools/setup.sh check   build and run every test, without the layering check
#   tools/setup.sh build   build only
#   tools/setup.sh bench   build, and install NumPy, the peer bench/library.py times against, and mpmath
# BUILD_DIR and CMAKE_ARGS choose another build (the sanitizer run of CI uses them); JOBS caps the
# parallel compiles and tests (default: every core).
set -euo pipefail

mode=${1:-build}
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${BUILD_DIR:-$root/build}
[[ $build = /* ]] || build=$root/$build

# libsuitesparse-dev holds CXSparse and UMFPACK, which the sparse factorizations link.
# lua5.4 is the peer bench/run.py times the scalar workloads against; ccache is for the manual
# build line of DEVELOPERS.md; libmpfr-dev gives the tests the reference values of the
# multiprecision functions; libncurses-dev carries the wide-character curses (ncursesw) the
# console links, and tmux runs the end-to-end tests.
packages=(g++ cmake make pkg-config libgfortran-12-dev libopenblas-dev liblapack-dev libblas-dev
  libsuitesparse-dev libpcre3-dev libncurses-dev libgmp-dev libboost-math-dev libfftw3-dev
  libgtest-dev libsleef-dev libmpfr-dev tmux lua5.4 ccache)
# python3 runs the generators; the test mode checks that every generated file is current.
packages+=(python3)

# NumPy and SciPy (bench/compact_scipy.py's peer) are for the bench alone, mpmath for the
# accuracy check (bench/vecmath_accuracy.py), for writing the log and power kernels' tables
# (tools/powlog_tables.py) and the special functions' reference table
# (tools/special_reference.py); the build uses none of them.
[[ $mode = bench ]] && packages+=(python3-numpy python3-scipy python3-mpmath)
[[ $mode = test ]] && packages+=(python3-mpmath)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if ((${#missing[@]})); then
  sudo=""
  [[ $(id -u) -eq 0 ]] || sudo=sudo
  echo "installing: ${missing[*]}"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}
# shellcheck disable=SC2086
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release ${CMAKE_ARGS:-} >/dev/null
cmake --build "$build" -j "$jobs"

# A shard of the checked build runs several times slower than alone on a machine whose processors
# the other shards (and their BLAS workers, which wait by yielding) keep busy: the limit is set
# for that, and still ends a run that hangs well within CI's time.
timeout=900
case $mode in
  start) exec "$build/velmo" ;;
  test) bash "$root/tools/check_layers.sh" && bash "$root/tools/check_globals.sh" "$build" &&
    bash "$root/tools/check_unused.sh" "$build" &&
    python3 "$root/tools/generated.py" --check && python3 "$root/tools/builtin_arity.py" &&
    cd "$build" && ctest -j "$jobs" --output-on-failure --timeout "$timeout" ;;
  check) cd "$build" && ctest -j "$jobs" --output-on-failure --timeout "$timeout" ;;
  build) ;;
  bench) echo "bench/library.py [build/velmo] times the array builtins against NumPy" ;;
  *) echo "usage: tools/setup.sh [start|test|check|build|bench]" >&2; exit 2 ;;
esac
