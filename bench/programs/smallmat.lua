-- Functions that take and return small matrices: 2 x 2 products for Fibonacci numbers mod m, 3-vectors.
local t0 = os.clock()
local function mul2(a, b, m)
  return {{math.fmod(a[1][1] * b[1][1] + a[1][2] * b[2][1], m), math.fmod(a[1][1] * b[1][2] + a[1][2] * b[2][2], m)},
          {math.fmod(a[2][1] * b[1][1] + a[2][2] * b[2][1], m), math.fmod(a[2][1] * b[1][2] + a[2][2] * b[2][2], m)}}
end
local function cross3(u, v)
  return {u[2] * v[3] - u[3] * v[2], u[3] * v[1] - u[1] * v[3], u[1] * v[2] - u[2] * v[1]}
end
local function add3(u, v)
  return {u[1] + v[1], u[2] + v[2], u[3] + v[3]}
end
local function scale3(u, k)
  return {u[1] * k, u[2] * k, u[3] * k}
end
local p = {{1, 0}, {0, 1}}
local f = {{1, 1}, {1, 0}}
for i = 1, 100000 do
  p = mul2(p, f, 1000003)
end
local u = {1, 2, 3}
local acc = 0
for i = 1, 100000 do
  u = add3(scale3(cross3(u, {0.5, -1, 0.25}), 0.5), {1, 0, -1})
  acc = acc + u[1] - u[3]
end
local check = string.format("%.0f %.6e", p[1][2], acc)
print(string.format("@@%s|%.6f@@", check, os.clock() - t0))
