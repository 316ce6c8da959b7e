#!/usr/bin/env bash
# Checks the layering of src/: prints how often each folder includes each other one and fails
# on an include that goes up (to a folder of a higher rank) or names a folder without a rank.
# Folders of one rank may include each other (the node routines call each other through the
# routine table); every other include goes down. A call that must go up is a hook set at
# start-up. The order is explained in src/README.md.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

# folder:rank, lowest first.
ranks="platform:0 core:1 values:2 frontend:3 console:4
executor:5 arith:5 eval:5 assign:5 builtins:5 linalg:5 math:5
startup:6 programs:7"

grep -rHoE '^[[:space:]]*#[[:space:]]*include[[:space:]]+"[a-z_]+/' src --include='*.h' --include='*.cpp' |
  awk -v ranks="$ranks" '
    BEGIN {
      n = split(ranks, pairs, /[[:space:]]+/)
      for (i = 1; i <= n; i++) { split(pairs[i], p, ":"); rank[p[1]] = p[2] }
    }
    {
      split($0, path, "/"); from = path[2]                     # src/<from>/...
      to = $0; sub(/^[^"]*"/, "", to); sub(/\/$/, "", to)     # "<to>/
      if (from == to) next
      count[from " -> " to]++
      if (!(from in rank) || !(to in rank)) { unranked[from in rank ? to : from] = 1; next }
      if (rank[to] > rank[from]) {
        file = $0; sub(/:.*/, "", file)
        up[from " -> " to]++; where[from " -> " to] = where[from " -> " to] "\n    " file
      }
    }
    END {
      printf "%-24s %6s\n", "folder -> folder", "count"
      for (k in count) printf "%-24s %6d%s\n", k, count[k], (k in up) ? "  UPWARD" : "" | "sort"
      close("sort")
      bad = 0
      for (f in unranked) { printf "folder without a rank: %s (give it one in tools/check_layers.sh)\n", f; bad = 1 }
      for (k in up) { printf "upward include %s:%s\n", k, where[k]; bad = 1 }
      if (bad) exit 1
      print "layering ok"
    }'
