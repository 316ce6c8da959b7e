-- Matrix product written out with two indices, and the sum of the result's entries read back by two indices.
local t0 = os.clock()
local n = 150
local a, b = {}, {}
for i = 1, n do
  a[i], b[i] = {}, {}
  for j = 1, n do
    a[i][j] = math.fmod(i + 2 * j, 7) - 3
    b[i][j] = math.fmod(3 * i - j, 5) + 0.5
  end
end
local c = {}
for i = 1, n do
  c[i] = {}
  for j = 1, n do
    local s = 0
    for k = 1, n do
      s = s + a[i][k] * b[k][j]
    end
    c[i][j] = s
  end
end
local t = 0
for i = 1, n do
  for j = 1, n do
    t = t + c[i][j] * (i - j)
  end
end
local check = string.format("%.6f %.6f", t, c[n][n])
print(string.format("@@%s|%.6f@@", check, os.clock() - t0))
