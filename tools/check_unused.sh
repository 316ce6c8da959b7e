#!/usr/bin/env bash
# Lists the functions of the core library that nothing of the system calls or takes the address
# of, and fails on one that neither tools/unused_allowed.txt nor tools/test_probes.txt names:
# such a function is either dead (remove it) or a helper of its own file (give it internal
# linkage: `static` or an anonymous namespace, where the compiler's unused-function warning then
# watches it).
#   tools/check_unused.sh [build dir]     (default: build; the library, programs and tests built)
# A use is an undefined reference to the symbol in another object of the library or in the
# objects of the two programs. A call from the tests or the fuzz target is no use: a routine
# only a test calls is dead code with a test. What the tests need to observe or drive the
# interpreter (pool statistics, the interrupt hook, the harness's reset, ...) is named in
# tools/test_probes.txt, each with its reason, and the tests' objects must still call each
# probe. Inline and template functions (weak symbols) are left out; they vanish where unused.
# Both lists name a function plainly, as the source does (`resetInterpreter`, `Class::method`):
# without its parameters or the compiler's ABI tags, which change with the compiler and the
# standard library; overloads of one name are one entry.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${1:-$root/build}
[[ $build = /* ]] || build=$PWD/$build
objects=$build/CMakeFiles
allowed=$root/tools/unused_allowed.txt
probes=$root/tools/test_probes.txt

core=()
while IFS= read -r o; do
  src=${o#"$objects/velmo_core.dir/"}
  src=${src%.o}
  # An object left in the build by a source that moved or went is not the library's.
  [[ -f $root/$src ]] && core+=("$o")
done < <(find "$objects/velmo_core.dir" -name '*.o' | sort)
if ((${#core[@]} == 0)); then
  echo "check_unused: no objects of the core library under $objects; build first" >&2
  exit 2
fi
# The users: the library's other objects and the two programs'.
mapfile -t users < <(find "$objects/velmo_core.dir" "$objects/velmo.dir" "$objects/velmo-syslapack.dir" \
  -name '*.o' 2>/dev/null | sort)
# The tests' objects, to tell whether each probe still has a test that calls it.
mapfile -t tests < <(find "$objects/velmo_tests.dir" -name '*.o' 2>/dev/null | sort)

# "<symbol>\t<object>" for each function a library object defines for others to call.
# The compiler emits a constructor or destructor twice (complete-object C1/D1 and base-object
# C2/D2, one name to c++filt) and a user may reference only one of them: both count as one function.
fold='s/C2E/C1E/; s/D2Ev/D1Ev/'
# A demangled symbol as the lists name it: no parameters (c++filt -p), no [abi:...] tags.
plain() { c++filt -p | sed -e 's/\[abi:[^]]*\]//g' | sort -u; }
defined=$(nm -A -g --defined-only "${core[@]}" | awk '$2 == "T" { split($1, p, ":"); print $3 "\t" p[1] }' |
  sed "$fold" | sort -u)
# "<symbol>\t<object>" for each reference an object makes to a symbol defined elsewhere.
references() { nm -A -u "$@" 2>/dev/null | awk '{ split($1, p, ":"); print $NF "\t" p[1] }' | sed "$fold" | sort -u; }
wanted=$(references "${users[@]}")

# A symbol is used when some object other than its own wants it.
unused=$(join -t $'\t' -a 1 <(cat <<<"$defined") <(cat <<<"$wanted") |
  awk -F'\t' '{ def[$1] = 1 } NF == 3 && $3 != $2 { used[$1] = 1 }
              END { for (s in def) if (!(s in used)) print s }' | plain)
# The library's functions the tests call.
testUses=""
if ((${#tests[@]})); then
  testUses=$(join -t $'\t' <(cut -f1 <<<"$defined" | sort -u) <(references "${tests[@]}" | cut -f1 | sort -u) |
    plain)
fi

names() { sed -e 's/[[:space:]]*#.*$//' -e '/^[[:space:]]*$/d' "$1" | sort -u; }
allow=$(names "$allowed")
probe=$(names "$probes")
both=$(comm -12 <(cat <<<"$allow") <(cat <<<"$probe"))
listed=$(sort -u <(cat <<<"$allow") <(cat <<<"$probe") | grep . || true)
unknown=$(comm -23 <(cat <<<"$unused") <(cat <<<"$listed"))
stale=$(comm -13 <(cat <<<"$unused") <(cat <<<"$listed"))
untested=""
if ((${#tests[@]})); then
  untested=$(comm -23 <(cat <<<"$probe") <(cat <<<"$testUses"))
else
  echo "check_unused: the tests are not built; whether each probe has a test is not checked" >&2
fi

echo "functions of the core library nothing of the system uses: $(grep -c . <<<"$unused" || true);" \
  "$(grep -c . <<<"$allow" || true) allowed, $(grep -c . <<<"$probe" || true) test probes"
status=0
if [[ -n $both ]]; then
  echo "FAILED: named both in tools/unused_allowed.txt and in tools/test_probes.txt (keep one):"
  sed 's/^/  /' <<<"$both"
  status=1
fi
if [[ -n $stale ]]; then
  echo "FAILED: listed but now used by the system or gone (take them out of their list):"
  sed 's/^/  /' <<<"$stale"
  status=1
fi
if [[ -n $untested ]]; then
  echo "FAILED: test probes that no test calls (take them out of tools/test_probes.txt):"
  sed 's/^/  /' <<<"$untested"
  status=1
fi
if [[ -n $unknown ]]; then
  echo "FAILED: functions nothing of the system uses, in neither list (remove a dead one, moving"
  echo "what a test still needs into tests/support; give a helper of one file internal linkage):"
  sed 's/^/  /' <<<"$unknown"
  status=1
fi
exit $status
