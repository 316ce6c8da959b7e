-- The gcd and lcm of every adjacent pair of a table by Euclid's loop, in a function of two arguments.
local t0 = os.clock()
local function mygcd(a, b)
  while b ~= 0 do
    local t = a % b
    a = b
    b = t
  end
  return a
end
local n = 100000
local v = {}
local seed = 11
for i = 1, n do
  seed = (seed * 16807) % 2147483647
  v[i] = 1 + seed % 5000
end
local sg, sl = 0, 0
for round = 1, 3 do
  for i = 1, n - 1 do
    local g = mygcd(v[i], v[i + 1])
    sg = sg + g
    sl = (sl + v[i] // g * v[i + 1]) % 1000000007
  end
end
local check = string.format("%d %d", sg, sl)
print(string.format("@@%s|%.6f@@", check, os.clock() - t0))
