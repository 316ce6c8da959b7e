-- A function that returns a 2 x 2 matrix, multiplied into a running product in a loop; its entries summed as it goes.
local t0 = os.clock()
local function mixing(a)
  return {{1 - a, a}, {a / 2, 1 - a / 2}}
end
local function mul(x, y)
  return {{x[1][1] * y[1][1] + x[1][2] * y[2][1], x[1][1] * y[1][2] + x[1][2] * y[2][2]},
          {x[2][1] * y[1][1] + x[2][2] * y[2][1], x[2][1] * y[1][2] + x[2][2] * y[2][2]}}
end
local p = {{1, 0}, {0, 1}}
local acc = 0
for i = 1, 150000 do
  p = mul(p, mixing((i % 10) / 100))
  acc = acc + p[1][1] - p[2][2]
end
local check = string.format("%.9f %.9f %.6f", p[1][1], p[2][1], acc)
print(string.format("@@%s|%.6f@@", check, os.clock() - t0))
