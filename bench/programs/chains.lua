-- Cons cells as a functional program keeps them: a cell is the pair {head, rest}, the empty table
-- ends a chain. Insertion sort by a comparison given as a function, zipping by a function, and
-- counting and summing by recursion, each function handed its helpers as values.
local t0 = os.clock()
local empty = {}
local function upto(a, b)
  if a > b then return empty end
  return {a, upto(a + 1, b)}
end
local function mapc(f, p)
  if p == empty then return empty end
  return {f(p[1]), mapc(f, p[2])}
end
local function insert(lt, x, p)
  if p == empty then return {x, empty} end
  if lt(x, p[1]) then return {x, p} end
  return {p[1], insert(lt, x, p[2])}
end
local function isort(lt, p)
  if p == empty then return empty end
  return insert(lt, p[1], isort(lt, p[2]))
end
local function zipw(f, p, q)
  if p == empty or q == empty then return empty end
  return {f(p[1], q[1]), zipw(f, p[2], q[2])}
end
local function count(keep, p)
  if p == empty then return 0 end
  if keep(p[1]) then return 1 + count(keep, p[2]) end
  return count(keep, p[2])
end
local function total(p)
  if p == empty then return 0 end
  return p[1] + total(p[2])
end
local function mix(c, x) return (x * 37 + c) % 101 end
local sum_all, big = 0, 0
for round = 1, 40 do
  local xs = mapc(function(x) return mix(round, x) end, upto(1, 150))
  local ys = isort(function(a, b) return a < b end, xs)
  local zs = zipw(function(a, b) return a * b + 1 end, ys, xs)
  sum_all = sum_all + total(zs) + ys[1]
  big = big + count(function(x) return x > 50 end, ys)
end
local check = string.format("%d %d", sum_all, big)
print(string.format("@@%s|%.6f@@", check, os.clock() - t0))
