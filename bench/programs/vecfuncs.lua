-- Functions given vectors and lists that they read in loops: a polynomial's value from its coefficients, a sum of squares, a weighted mean of a list's items.
local t0 = os.clock()
local function poly(c, x)
  local y = 0
  for k = 1, #c do
    y = y * x + c[k]
  end
  return y
end
local function sumsq(v)
  local s = 0
  for k = 1, #v do
    s = s + v[k] * v[k]
  end
  return s
end
local function wmean(L, w)
  local m, t = 0, 0
  for k = 1, #L do
    m = m + L[k] * w[k]
    t = t + w[k]
  end
  return m / t
end
local c = {1, -3, 0.5, 2, -1, 0.25}
local w = {1, 2, 3, 4, 5}
local L = {}
for k = 1, 5 do
  L[#L + 1] = k * 1.5
end
local acc, sq, mean = 0, 0, 0
for i = 1, 100000 do
  local x = (i % 200) / 100 - 1
  acc = acc + poly(c, x)
  sq = sq + sumsq(c) * x
  mean = mean + wmean(L, w)
end
local check = string.format("%.6f %.6f %.6f", acc, sq, mean)
print(string.format("@@%s|%.6f@@", check, os.clock() - t0))
