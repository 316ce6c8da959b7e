-- Chains of pairs as a functional program keeps them: a pair is the table {head, rest}, the empty
-- table ends a chain, and nothing is changed once made. Ranges, maps, filters, folds, reversal
-- and joining, each a recursion over the chain, the functions given as values.
local t0 = os.clock()
local empty = {}
local function span(a, b)
  if a > b then return empty end
  return {a, span(a + 1, b)}
end
local function each(f, p)
  if p == empty then return empty end
  return {f(p[1]), each(f, p[2])}
end
local function only(f, p)
  if p == empty then return empty end
  if f(p[1]) ~= 0 then return {p[1], only(f, p[2])} end
  return only(f, p[2])
end
local function fold(f, a, p)
  if p == empty then return a end
  return fold(f, f(a, p[1]), p[2])
end
local function flip(p, acc)
  if p == empty then return acc end
  return flip(p[2], {p[1], acc})
end
local function join(p, q)
  if p == empty then return q end
  return {p[1], join(p[2], q)}
end
local function square(x) return x * x % 1009 end
local function odd(x) return x % 2 end
local function plus(a, b) return a + b end
local total, kept = 0, 0
for round = 1, 250 do
  local xs = span(round, round + 399)
  local ys = each(square, xs)
  local zs = only(odd, ys)
  local both = join(flip(zs, empty), xs)
  total = total + fold(plus, 0, both) + both[1]
  kept = kept + fold(plus, 0, each(odd, zs))
end
local check = string.format("%d %d", total, kept)
print(string.format("@@%s|%.6f@@", check, os.clock() - t0))
