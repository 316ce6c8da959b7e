-- Closures: adders and scalers made once, then called in a loop; a function passed to a function.
local t0 = os.clock()
local function affine(a, b)
  return function(x) return a * x + b end
end
local function apply_n(f, n, x)
  local y = x
  for k = 1, n do
    y = f(y)
  end
  return y
end
local add3 = affine(1, 3)
local half = affine(0.5, 0)
local s = 0
for i = 1, 1000000 do
  s = s + add3(i) - half(i)
end
local t = 0
for i = 1, 20000 do
  t = t + apply_n(half, 20, i)
end
local check = string.format("%.6f %.9f", s, t)
print(string.format("@@%s|%.6f@@", check, os.clock() - t0))
