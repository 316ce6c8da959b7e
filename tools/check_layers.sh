#!/usr/bin/env bash
# Checks the layering of src/: prints how often each folder includes each other one and fails on
# an include that goes up a layer, on a library file that reaches into the runtime past the
# builtin API, and on a folder without a rank. Layers and tiers are explained in src/README.md.
#
# A folder is a top folder of src/, or an area inside one of the three tiers (kernels/linalg,
# runtime/eval, library/builtins). The runtime's areas are ordered too: one includes only
# itself and the areas before it in the list below. Areas of the kernels or of the library may
# include each other; every other include goes down. No folders may include each other in a
# circle, of any length, counting every include. A call that must go up is a hook set at start-up.
#
# It also prints the size of the largest circle of modules (a header and its source are one
# module; a circle is a strongly connected component of the include graph) and fails when that
# circle grows past the size below: a change may shrink it, and then lowers the number.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

max_module_circle=15

# Top folder or tier: rank, lowest first.
ranks="platform:0 core:1 values:2 frontend:3 console:4 kernels:5 runtime:6 library:7 startup:8 programs:9"

# The runtime's areas, lowest first (src/README.md lists them in this order).
runtime_areas="frames arith objects eval automata assign compile calls exec"

# The builtin API: the runtime headers a library file may include. Everything else a builtin
# needs of the runtime goes through these.
api="runtime/frames/errors.h runtime/frames/calls.h runtime/frames/builtin_descriptors.h
runtime/frames/bftable.h runtime/frames/bfcall.h runtime/arith/operator_entries.h
runtime/frames/builtin_runtime.h runtime/calls/list_sorts.h runtime/calls/builtin_method_call.h
runtime/automata/automaton_methods.h runtime/eval/index_eval.h runtime/assign/growth.h"

grep -rHoE '^[[:space:]]*#[[:space:]]*include[[:space:]]+"[a-z_]+/[A-Za-z0-9_/]+\.h"' src --include='*.h' --include='*.cpp' |
  awk -v ranks="$ranks" -v areas="$runtime_areas" -v api="$api" -v maxCircle="$max_module_circle" '
    function folder(path,   p, n) {                  # path below src/
      n = split(path, p, "/")
      if (p[1] == "kernels" || p[1] == "runtime" || p[1] == "library") return n > 2 ? p[1] "/" p[2] : p[1]
      return p[1]
    }
    function tier(f) { sub(/\/.*/, "", f); return f }
    function module(path) { sub(/\.(h|cpp)$/, "", path); return path }
    # Adds the edge a -> b of graph g once; nodes[g, k] lists the nodes, succ[g, v, k] the edges.
    function addNode(g, v) { if (!((g, v) in deg)) { deg[g, v] = 0; nodes[g, ++nnodes[g]] = v } }
    function addEdge(g, a, b) {
      addNode(g, a); addNode(g, b)
      if ((g, a, b) in hasEdge) return
      hasEdge[g, a, b] = 1; succ[g, a, ++deg[g, a]] = b
    }
    # Strongly connected components of graph g (Tarjan, with an explicit stack): comp[g, v] is
    # the component of v, compSize[g, c] its size; returns the number of components.
    function components(g,   s, i, v, w, u, ct, sp, cnt, nc, size) {
      cnt = 0; nc = 0; sp = 0
      for (i = 1; i <= nnodes[g]; i++) {
        s = nodes[g, i]
        if ((g, s) in idx) continue
        ct = 0
        idx[g, s] = low[g, s] = cnt++; stk[++sp] = s; onStk[g, s] = 1; it[g, s] = 0; cs[++ct] = s
        while (ct > 0) {
          v = cs[ct]
          if (it[g, v] < deg[g, v]) {
            w = succ[g, v, ++it[g, v]]
            if (!((g, w) in idx)) {
              idx[g, w] = low[g, w] = cnt++; stk[++sp] = w; onStk[g, w] = 1; it[g, w] = 0; cs[++ct] = w
            } else if (onStk[g, w] && idx[g, w] < low[g, v]) low[g, v] = idx[g, w]
            continue
          }
          if (low[g, v] == idx[g, v]) {
            nc++; size = 0
            do { u = stk[sp--]; onStk[g, u] = 0; comp[g, u] = nc; size++ } while (u != v)
            compSize[g, nc] = size
          }
          ct--
          if (ct > 0 && low[g, v] < low[g, cs[ct]]) low[g, cs[ct]] = low[g, v]
        }
      }
      return nc
    }
    BEGIN {
      n = split(ranks, pairs, /[[:space:]]+/)
      for (i = 1; i <= n; i++) { split(pairs[i], p, ":"); rank[p[1]] = p[2] }
      n = split(areas, a, /[[:space:]]+/)
      for (i = 1; i <= n; i++) areaRank["runtime/" a[i]] = i
      n = split(api, a, /[[:space:]]+/)
      for (i = 1; i <= n; i++) isApi[a[i]] = 1
    }
    {
      file = $0; sub(/:.*/, "", file); sub(/^src\//, "", file)
      inc = $0; sub(/^[^"]*"/, "", inc); sub(/"$/, "", inc)
      if (module(file) != module(inc)) addEdge("m", module(file), module(inc))
      from = folder(file); to = folder(inc)
      if (from == to) next
      count[from " -> " to]++
      addEdge("f", from, to)
      tf = tier(from); tt = tier(to)
      if (!(tf in rank) || !(tt in rank)) { unranked[(tf in rank) ? to : from] = 1; next }
      if (tf == "runtime" && tt == "runtime" && (!(from in areaRank) || !(to in areaRank))) {
        unranked[(from in areaRank) ? to : from] = 1; next
      }
      bad = ""
      if (rank[tt] > rank[tf]) bad = "goes up"
      else if (tf == "runtime" && tt == "runtime" && areaRank[to] > areaRank[from]) bad = "goes up the runtime'"'"'s areas"
      else if (tf == "library" && tt == "runtime" && !(inc in isApi)) bad = "passes the builtin API"
      if (bad == "") next
      wrong[file " -> " inc] = bad
    }
    END {
      for (k in count) print k, count[k] | "sort"
      close("sort")
      status = 0
      for (f in unranked) { print "folder without a rank: " f; status = 1 }
      for (k in wrong) { print "include that " wrong[k] ": " k; status = 1 }
      # A circle of folders, of any length: a component of the folder graph with more than one.
      nc = components("f")
      for (c = 1; c <= nc; c++) {
        if (compSize["f", c] < 2) continue
        members = ""
        for (i = 1; i <= nnodes["f"]; i++) if (comp["f", nodes["f", i]] == c) members = members " " nodes["f", i]
        print "folders that include each other in a circle:" members; status = 1
      }
      nc = components("m"); largest = 0; lc = 0
      for (c = 1; c <= nc; c++) if (compSize["m", c] > largest) { largest = compSize["m", c]; lc = c }
      print "largest circle of modules: " largest " (at most " maxCircle ")"
      # Named, so that a change that grows it shows which modules it ties in.
      if (largest > 1) {
        print "its modules:"
        for (i = 1; i <= nnodes["m"]; i++) if (comp["m", nodes["m", i]] == lc) print "  " nodes["m", i] | "sort"
        close("sort")
      }
      if (largest > maxCircle) { print "the circle of modules grew past " maxCircle; status = 1 }
      if (status) exit 1
      print "layering ok"
    }'
