#!/usr/bin/env bash
# Lists the functions of the core library that no other object file calls or takes the address
# of, and fails on one that tools/unused_allowed.txt does not name: such a function is either
# dead (remove it) or a helper of its own file (give it internal linkage: `static` or an
# anonymous namespace, where the compiler's unused-function warning then watches it).
#   tools/check_unused.sh [build dir]     (default: build; the library, programs and tests built)
# A use is an undefined reference to the symbol in another object of the build: the library's
# own, the two programs' and the tests' (a function the tests call is used: the harness and
# the tests that call a routine directly are its users). Inline and template functions (weak
# symbols) are left out; they vanish where unused.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${1:-$root/build}
[[ $build = /* ]] || build=$PWD/$build
objects=$build/CMakeFiles
allowed=$root/tools/unused_allowed.txt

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
mapfile -t all < <(find "$objects" -name '*.o' | sort)

# "<symbol>\t<object>" for each function a library object defines for others to call.
# The compiler emits a constructor or destructor twice (complete-object C1/D1 and base-object
# C2/D2, one name to c++filt) and a user may reference only one of them: both count as one function.
fold='s/C2E/C1E/; s/D2Ev/D1Ev/'
defined=$(nm -A -g --defined-only "${core[@]}" | awk '$2 == "T" { split($1, p, ":"); print $3 "\t" p[1] }' |
  sed "$fold" | sort -u)
# "<symbol>\t<object>" for each reference an object makes to a symbol defined elsewhere.
wanted=$(nm -A -u "${all[@]}" 2>/dev/null | awk '{ split($1, p, ":"); print $NF "\t" p[1] }' | sed "$fold" | sort -u)

# A symbol is used when some object other than its own wants it.
unused=$(join -t $'\t' -a 1 <(cat <<<"$defined") <(cat <<<"$wanted") |
  awk -F'\t' '{ def[$1] = 1 } NF == 3 && $3 != $2 { used[$1] = 1 }
              END { for (s in def) if (!(s in used)) print s }' | c++filt | sort -u)

allow=$(sed -e 's/[[:space:]]*#.*$//' -e '/^[[:space:]]*$/d' "$allowed" | sort -u)
unknown=$(comm -23 <(cat <<<"$unused") <(cat <<<"$allow"))
stale=$(comm -13 <(cat <<<"$unused") <(cat <<<"$allow"))

echo "functions of the core library no other object uses: $(grep -c . <<<"$unused" || true); $(grep -c . <<<"$allow" || true) allowed"
if [[ -n $stale ]]; then
  echo "allowed but now used elsewhere or gone (take them out of tools/unused_allowed.txt):"
  sed 's/^/  /' <<<"$stale"
fi
if [[ -n $unknown ]]; then
  echo "FAILED: functions no other object uses, not in tools/unused_allowed.txt (remove a dead one;"
  echo "give a helper of one file internal linkage):"
  sed 's/^/  /' <<<"$unknown"
  exit 1
fi
