-- Pipelines over lists by map and filter written once and given functions made by partial
-- application of two- and three-input functions: shift, scale, reduce modulo, keep multiples
-- and keep a band, then fold what is left.
local t0 = os.clock()
local function mapl(f, L)
  local R = {}
  for k = 1, #L do R[#R + 1] = f(L[k]) end
  return R
end
local function keep(p, L)
  local R = {}
  for k = 1, #L do
    local x = L[k]
    if p(x) then R[#R + 1] = x end
  end
  return R
end
local function fold(f, a, L)
  local r = a
  for k = 1, #L do r = f(r, L[k]) end
  return r
end
local function add(a, b) return a + b end
local function scale(a, b) return a * b end
local function wrap(m, x) return x % m end
local function divides(d, x) return x % d == 0 end
local function inband(lo, hi, x) return x >= lo and x <= hi end
local function partial(f, a) return function(x) return f(a, x) end end
local function partial2(f, a, b) return function(x) return f(a, b, x) end end
local xs = {}
for k = 1, 1000 do xs[#xs + 1] = k * 7 % 1000 end
local total, kept = 0, 0
for r = 1, 200 do
  local ys = mapl(partial(wrap, 997), mapl(partial(scale, r), mapl(partial(add, r), xs)))
  local zs = keep(partial2(inband, 100, 700), keep(partial(divides, 1 + r % 5), ys))
  total = total + fold(add, 0, zs)
  kept = kept + #zs
end
local check = string.format("%d %d", total, kept)
print(string.format("@@%s|%.6f@@", check, os.clock() - t0))
