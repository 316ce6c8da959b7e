-- A small function of four arguments called on every element of a table: a value clamped and scaled.
local t0 = os.clock()
local function clampscale(x, lo, hi, k)
  local y
  if x < lo then
    y = lo * k
  elseif x > hi then
    y = hi * k
  else
    y = x * k
  end
  return y
end
local n = 50000
local v = {}
for i = 1, n do
  v[i] = (i * 37) % 101 - 50
end
local s = 0
for round = 1, 20 do
  for i = 1, n do
    s = s + clampscale(v[i], -20, 25, 0.5)
  end
end
local check = string.format("%.1f", s)
print(string.format("@@%s|%.6f@@", check, os.clock() - t0))
