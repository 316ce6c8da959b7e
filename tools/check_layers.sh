#!/usr/bin/env bash
# Checks the layering of src/: prints how often each folder includes each other one and fails on
# an include that goes up a layer, on a library file that reaches into the runtime past the
# builtin API, and on a folder without a rank. Layers and tiers are explained in src/README.md.
#
# A folder is a top folder of src/, or an area inside one of the three tiers (kernels/linalg,
# runtime/eval, library/builtins). Areas of one tier may include each other, but only the
# runtime's both ways; every other include goes down. A call that must go up is a hook set at
# start-up.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

# Top folder or tier: rank, lowest first.
ranks="platform:0 core:1 values:2 frontend:3 console:4 kernels:5 runtime:6 library:7 startup:8 programs:9"

# The builtin API: the runtime headers a library file may include. Everything else a builtin
# needs of the runtime goes through these.
api="runtime/executor/errors.h runtime/executor/calls.h runtime/executor/builtin_descriptors.h
runtime/executor/bftable.h runtime/eval/funcalg.h runtime/arith/operator_entries.h
runtime/executor/builtin_runtime.h runtime/executor/list_sorts.h"

grep -rHoE '^[[:space:]]*#[[:space:]]*include[[:space:]]+"[a-z_]+/[A-Za-z0-9_/]+\.h"' src --include='*.h' --include='*.cpp' |
  awk -v ranks="$ranks" -v api="$api" '
    function folder(path,   p, n) {                  # path below src/
      n = split(path, p, "/")
      if (p[1] == "kernels" || p[1] == "runtime" || p[1] == "library") return n > 2 ? p[1] "/" p[2] : p[1]
      return p[1]
    }
    function tier(f) { sub(/\/.*/, "", f); return f }
    BEGIN {
      n = split(ranks, pairs, /[[:space:]]+/)
      for (i = 1; i <= n; i++) { split(pairs[i], p, ":"); rank[p[1]] = p[2] }
      n = split(api, a, /[[:space:]]+/)
      for (i = 1; i <= n; i++) isApi[a[i]] = 1
    }
    {
      file = $0; sub(/:.*/, "", file); sub(/^src\//, "", file)
      inc = $0; sub(/^[^"]*"/, "", inc); sub(/"$/, "", inc)
      from = folder(file); to = folder(inc)
      if (from == to) next
      count[from " -> " to]++
      tf = tier(from); tt = tier(to)
      if (!(tf in rank) || !(tt in rank)) { unranked[(tf in rank) ? to : from] = 1; next }
      bad = ""
      if (rank[tt] > rank[tf]) bad = "goes up"
      else if (tf == "library" && tt == "runtime" && !(inc in isApi)) bad = "passes the builtin API"
      if (bad == "") { edge[from SUBSEP to] = 1; next }
      wrong[file " -> " inc] = bad
    }
    END {
      for (k in count) print k, count[k] | "sort"
      close("sort")
      status = 0
      for (f in unranked) { print "folder without a rank: " f; status = 1 }
      for (k in wrong) { print "include that " wrong[k] ": " k; status = 1 }
      # Only the areas of the runtime may include each other both ways.
      for (k in edge) {
        split(k, e, SUBSEP)
        if ((e[2] SUBSEP e[1]) in edge && e[1] < e[2] && !(tier(e[1]) == "runtime" && tier(e[2]) == "runtime")) {
          print "folders that include each other: " e[1] " and " e[2]; status = 1
        }
      }
      if (status) exit 1
      print "layering ok"
    }'
