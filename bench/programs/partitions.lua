-- How many ways a number splits into parts no larger than a bound, counted modulo a prime by a
-- recursion that looks each (number, bound) pair up first in one table under number * 1024 + bound;
-- then the same table asked again at pseudo-random pairs, every answer already there.
local t0 = os.clock()
local known = {}
local function ways(n, k)
  if n == 0 then return 1 end
  if n < 0 or k == 0 then return 0 end
  local c = known[n * 1024 + k]
  if c == nil then
    c = (ways(n, k - 1) + ways(n - k, k)) % 1000000007
    known[n * 1024 + k] = c
  end
  return c
end
local diagonal = 0
for n = 1, 450 do
  diagonal = (diagonal + ways(n, n)) % 1000000007
end
local seed = 99
local again = 0
for q = 1, 200000 do
  seed = (seed * 16807) % 2147483647
  local m = 1 + seed % 450
  again = (again + ways(m, 1 + (seed // 450) % m)) % 1000000007
end
local check = string.format("%d %d %d", ways(450, 450), diagonal, again)
print(string.format("@@%s|%.6f@@", check, os.clock() - t0))
