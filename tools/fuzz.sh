#!/usr/bin/env bash
# Fuzzes the interpreter in process with libFuzzer over the sanitizer build, then minimizes what it
# found and merges new coverage into the committed corpus.
#   tools/fuzz.sh [MINUTES]     build, fuzz MINUTES (default 10), minimize findings, merge the corpus
#   tools/fuzz.sh build         build the fuzz target only
#   tools/fuzz.sh minimize F..  minimize the given crash inputs only
#   tools/fuzz.sh merge         only merge build-fuzz/run/corpus into tests/fuzz/corpus, check leaks
# FUZZ_WORKERS (default 2) processes fuzz at once; FUZZ_BUILD_JOBS (default 3) compile at once;
# FUZZ_CORPUS_MAX (default 500) inputs at most are kept in tests/fuzz/corpus.
# Work files are in build-fuzz/run/: findings/ holds each minimized input with its report.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$root/build-fuzz
run=$build/run
target=$build/velmo_fuzz
corpus=$root/tests/fuzz/corpus
workers=${FUZZ_WORKERS:-2}
# libFuzzer's fork and merge modes keep their work files under TMPDIR: in the run folder, not /tmp.
export TMPDIR=$run/tmp
mkdir -p "$TMPDIR"

# Only the fuzz build needs clang and libFuzzer's run-time; the libraries the core links are the
# ones tools/setup.sh installs.
install_deps() {
  local packages=(clang-14 libclang-rt-14-dev llvm-14 python3) missing=() p
  for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  if ((${#missing[@]})); then
    local sudo=""
    [[ $(id -u) -eq 0 ]] || sudo=sudo
    echo "installing: ${missing[*]}"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
  fi
}

build_target() {
  install_deps
  local launcher=()
  command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  CC=clang-14 CXX=clang++-14 cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DVELMO_SANITIZE=ON -DVELMO_FUZZ=ON -DVELMO_TESTS=OFF "${launcher[@]}" >/dev/null
  cmake --build "$build" -j "${FUZZ_BUILD_JOBS:-3}" --target velmo_fuzz
}

# Allocations over the cap fail as they would on a machine without the memory: the interpreter
# answers "Attempt to allocate ... failed", which is no finding. libFuzzer's malloc limit sits just
# above, so only an allocation that does not go through that check is reported.
export VELMO_FUZZ_WRITABLE=$run
export ASAN_OPTIONS=${ASAN_OPTIONS:-allocator_may_return_null=1:max_allocation_size_mb=1024:detect_leaks=1:symbolize=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
limits=(-rss_limit_mb=3072 -malloc_limit_mb=1100 -timeout=20 -max_len=1024)

# The command lines of every script test, a few consecutive commands a file, as seeds.
make_seeds() {
  rm -rf "$run/seeds" && mkdir -p "$run/seeds"
  find "$root/tests/scripts" -name '*.vm' | sort | while read -r f; do
    awk -v out="$run/seeds/$(basename "$f" .vm)" '
      function flush() { if (chunk != "") { n++; printf "%s", chunk > (out "-" n); close(out "-" n) } chunk = ""; cmds = 0 }
      /^>> / { if (cmds >= 6 || length(chunk) > 600) flush(); chunk = chunk substr($0, 4) "\n"; cmds++; next }
      /^\.\. / { chunk = chunk substr($0, 4) "\n"; next }
      END { flush() }' "$f"
  done
}

# Keywords and builtin names as the sources list them, with the operators and literal forms.
make_dict() {
  {
    cat "$root/tools/fuzz/syntax.dict"
    grep -oE '\{"[a-z]+", KW_' "$root/src/frontend/keywords.cpp" | cut -d'"' -f2
    grep -oE '^BUILTIN(_SHADOWED)?\([A-Za-z0-9_]+' "$root/src/library/builtins/builtin_list.h" | cut -d'(' -f2 |
      grep -vE '^(fopen|readline|pause|sleep|run|with|screen_.*)$'
  } | awk '/^"/ || /^#/ { print; next } { print "\"" $0 "\"" }' | sort -u > "$run/velmo.dict"
}

# One minimized input and its report per finding, in $run/findings.
minimize() {
  mkdir -p "$run/findings"
  local f name kind
  for f in "$@"; do
    name=$(basename "$f")
    kind=${name%%-*}
    local extra=()
    [[ $kind == timeout ]] && extra=(-timeout=10)
    "$target" "${limits[@]}" "${extra[@]}" -minimize_crash=1 -max_total_time=120 \
      -exact_artifact_path="$run/findings/$name" "$f" >/dev/null 2>&1 || true
    [[ -s $run/findings/$name ]] || cp "$f" "$run/findings/$name"
    "$target" "${limits[@]}" "$run/findings/$name" > "$run/findings/$name.txt" 2>&1 || true
    echo "== $name: $(tr '\n' ';' < "$run/findings/$name" | head -c 200)"
    grep -m1 -E 'ERROR: |runtime error|SUMMARY' "$run/findings/$name.txt" || true
    grep -m6 -E '^ +#[0-9]+ ' "$run/findings/$name.txt" | sed -n '1,6p' || true
  done
}

merge_corpus() {
  mkdir -p "$run/corpus" "$run/artifacts"
  # The committed corpus becomes the FUZZ_CORPUS_MAX inputs (500 by default) of this run's and the
  # committed ones that together reach the most edges (edges alone, not hit counts): few enough for
  # the tests to replay in seconds.
  rm -rf "$run/merged" "$run/picked" "$run/merge.ctl" "$run/refused.log" && mkdir -p "$run/merged"
  VELMO_FUZZ_REFUSED_LOG="$run/refused.log" "$target" "${limits[@]}" -detect_leaks=0 -use_counters=0 -merge=1 -merge_control_file="$run/merge.ctl" \
    "$run/merged" "$corpus" "$run/corpus" >"$run/merge.log" 2>&1 || true
  if python3 "$root/tools/fuzz/pick_corpus.py" "$run/merge.ctl" "${FUZZ_CORPUS_MAX:-500}" "$run/picked" \
    "$run/refused.log" &&
    [[ -n $(ls "$run/picked") ]]; then
    rm -f "$corpus"/* && cp "$run/picked"/* "$corpus"/
  fi
  echo "corpus: $(ls "$corpus" | wc -l) files"

  # Leaks: the corpus replayed with the check after each input; each leaking input is set aside and
  # the replay goes on from the next (at most 10 a run).
  rm -rf "$run/leakcheck" && mkdir -p "$run/leakcheck" && cp "$corpus"/* "$run/leakcheck"/ 2>/dev/null || true
  for _ in $(seq 10); do
    "$target" "${limits[@]}" -detect_leaks=1 -runs=0 -artifact_prefix="$run/artifacts/" "$run/leakcheck" \
      >"$run/leakcheck.log" 2>&1 && break
    leaked=$(grep -m1 -oE 'Test unit written to .*' "$run/leakcheck.log" | sed 's/Test unit written to //') || true
    [[ -n $leaked && -f $leaked ]] || break
    sum=$(sha1sum < "$leaked" | cut -c1-40)
    rm -f "$run/leakcheck/$sum"
    [[ -f $run/leakcheck/$sum ]] && break
  done
}

case ${1:-10} in
  build) build_target; exit 0 ;;
  minimize) shift; minimize "$@"; exit 0 ;;
  merge) build_target; merge_corpus; exit 0 ;;
  *[!0-9]*|0) echo "usage: tools/fuzz.sh [MINUTES|build|merge|minimize FILE...]" >&2; exit 2 ;;
esac
minutes=${1:-10}

build_target
mkdir -p "$run/corpus" "$run/artifacts"
make_seeds
make_dict
before=$(ls "$run/artifacts" | wc -l)
# Fork mode goes on after a crash, timeout or out-of-memory and keeps each input in artifacts/.
# Looking for leaks after every input would halve the speed: the corpus is checked once at the end.
(cd "$run" && "$target" "${limits[@]}" -detect_leaks=0 -dict="$run/velmo.dict" -fork="$workers" \
  -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1 -max_total_time=$((minutes * 60)) \
  -artifact_prefix="$run/artifacts/" -print_final_stats=1 \
  "$run/corpus" "$corpus" "$run/seeds" 2>&1 | tee -a "$run/fuzz.log" | grep -E '^#[0-9]+.*(DONE|INITED)|cov:.*ft:' | tail -n 3) || true

merge_corpus

mapfile -t found < <(ls -t "$run/artifacts" | head -n $(( $(ls "$run/artifacts" | wc -l) - before )) | sed "s|^|$run/artifacts/|")
echo "new findings: ${#found[@]}"
((${#found[@]})) && minimize "${found[@]}"
exit 0
