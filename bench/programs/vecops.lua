-- Small vectors as values: 3-vectors rotated, normalized and summed with small functions.
local t0 = os.clock()
local v = {1, 2, 3}
local w = {0.5, -0.25, 1}
local acc = {0, 0, 0}
local dots = 0
for i = 1, 100000 do
  local u = {v[2] * w[3] - v[3] * w[2], v[3] * w[1] - v[1] * w[3], v[1] * w[2] - v[2] * w[1]}
  local n = math.sqrt(v[1] * v[1] + v[2] * v[2] + v[3] * v[3])
  v = {(v[1] + u[1] * 0.01) / n, (v[2] + u[2] * 0.01) / n, (v[3] + u[3] * 0.01) / n}
  acc = {acc[1] + v[1], acc[2] + v[2], acc[3] + v[3]}
  dots = dots + (v[1] * w[1] + v[2] * w[2] + v[3] * w[3])
end
local check = string.format("%.6f %.6f %.6f %.6f", acc[1], acc[2], acc[3], dots)
print(string.format("@@%s|%.6f@@", check, os.clock() - t0))
