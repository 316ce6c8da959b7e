-- Map, filter and reduce written by hand over lists, given one-line functions, predicates that return comparisons, and functions made by partial application.
local t0 = os.clock()
local function mymap(f, L)
  local R = {}
  for k = 1, #L do R[#R + 1] = f(L[k]) end
  return R
end
local function myfilter(p, L)
  local R = {}
  for k = 1, #L do
    if p(L[k]) then R[#R + 1] = L[k] end
  end
  return R
end
local function myreduce(f, L, a)
  local r = a
  for k = 1, #L do r = f(r, L[k]) end
  return r
end
local function between(lo, hi, x) return x >= lo and x <= hi end
local function partial(f, lo, hi) return function(x) return f(lo, hi, x) end end
local xs = {}
for k = 1, 2000 do xs[#xs + 1] = k end
local total, kept, best = 0, 0, 0
local function sqmod(c, x) return (x * x + c) % 1009 end
for r = 1, 500 do
  local sq = mymap(function(x) return sqmod(r, x) end, xs)
  local even = myfilter(function(x) return x % 2 == 0 end, sq)
  local mid = myfilter(partial(between, 200, 800), sq)
  total = total + myreduce(function(a, b) return a + b end, even, 0)
  kept = kept + #mid
  best = math.max(best, myreduce(function(a, b) return math.max(a, b) end, mid, 0))
end
local check = string.format("%d %d %d", total, kept, best)
print(string.format("@@%s|%.6f@@", check, os.clock() - t0))
