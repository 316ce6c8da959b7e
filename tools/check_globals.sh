#!/usr/bin/env bash
# Lists the writable objects of the core library (its .data and .bss, thread-local ones
# included; namespace-scope objects and function-local statics) and fails on one that
# tools/globals_allowed.txt does not name, so that a new global is a choice written down there.
#   tools/check_globals.sh [build dir]     (default: build; the library's objects must be built)
#   VERBOSE=1 prints every object found.
# Read-only data (.rodata, .data.rel.ro) is not state and is left out, and so are the objects the
# compiler and the libraries' headers make: guard variables, exception-personality references
# and the statics of std:: and boost:: templates.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${1:-$root/build}
[[ $build = /* ]] || build=$PWD/$build
objects=$build/CMakeFiles/velmo_core.dir
allowed=$root/tools/globals_allowed.txt

if [[ ! -d $objects ]] || ! find "$objects" -name '*.o' -print -quit | grep -q .; then
  echo "check_globals: no objects of the core library under $objects; build first" >&2
  exit 2
fi

# One line per object: "<source path>: <name>" for a file's own (local) symbol, "<name>" for a
# program-wide one, then a tab and "namespace" or "function" for where it is declared.
found=$(
  cd "$objects"
  # One nm for every object: each run of nm loads the linker plugins of the system (LLVM's among
  # them), which cost more than reading an object, and a run per object took most of a minute.
  # An object left in the build by a source that moved or went is not the library's.
  find . -name '*.o' | sort | while read -r o; do
    src=${o#./src/}
    [[ -f $root/src/${src%.o} ]] && printf '%s\0' "$o"
  done | xargs -0 -r nm -f sysv -C --defined-only | awk -F'|' '
    function trim(s) { gsub(/^[ \t]+|[ \t]+$/, "", s); return s }
    /^Symbols from / {
      src = $0; sub(/^Symbols from \.\/src\//, "", src); sub(/\.o:$/, "", src); next
    }
    NF >= 7 {
      name = trim($1); class = trim($3); type = trim($4); section = trim($7)
      if (type != "OBJECT" && type != "TLS") next
      if (section !~ /^\.(data|bss|tdata|tbss)(\.|$)/ || section ~ /^\.data\.rel\.ro/) next
      if (name ~ /^(guard variable for|DW\.ref\.|boost::|std::|__gnu_cxx::)/) next
      bare = name; gsub(/\(anonymous namespace\)/, "", bare)
      where = bare ~ /\)( const)?::/ ? "function" : "namespace"
      key = class ~ /^[bdsv]$/ ? src ": " name : name
      print key "\t" where
    }' | sort -u
)

allow=$(sed -e 's/[[:space:]]*#.*$//' -e '/^[[:space:]]*$/d' "$allowed" | sort -u)

unknown=$(comm -23 <(cut -f1 <<<"$found" | sort -u) <(cat <<<"$allow"))
stale=$(comm -13 <(cut -f1 <<<"$found" | sort -u) <(cat <<<"$allow"))

[[ ${VERBOSE:-0} = 1 ]] && cat <<<"$found"
namespace_count=$(grep -c $'\tnamespace$' <<<"$found" || true)
function_count=$(grep -c $'\tfunction$' <<<"$found" || true)
allow_count=$(grep -c . <<<"$allow" || true)
echo "writable objects of the core library: $namespace_count at namespace scope, $function_count function-local statics; $allow_count allowed"

if [[ -n $stale ]]; then
  echo "allowed but no longer found (take them out of tools/globals_allowed.txt):"
  sed 's/^/  /' <<<"$stale"
fi
if [[ -n $unknown ]]; then
  echo "FAILED: writable objects not in tools/globals_allowed.txt (state belongs in a record; a fixed"
  echo "table is const or constexpr; anything else is added there with the reason it must be global):"
  sed 's/^/  /' <<<"$unknown"
  exit 1
fi
