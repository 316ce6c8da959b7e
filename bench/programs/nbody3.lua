-- N-body with rows of three: five bodies, each position and velocity a table of three kept in a
-- list, stepped 20,000 times by the pairwise pulls; the energy before and after.
local t0 = os.clock()
local P = {{0, 0, 0}, {4.84, -1.16, -0.10}, {8.34, 4.12, -0.40}, {12.89, -15.11, -0.22}, {15.37, -25.91, 0.17}}
local V = {{0, 0, 0}, {0.606, 2.81, -0.025}, {-1.01, 1.82, 0.008}, {1.08, 0.868, -0.010}, {0.979, 0.594, -0.034}}
local m = {39.47, 0.037, 0.011, 0.0017, 0.0020}
local dt = 0.01
local function energy()
  local e = 0
  for i = 1, 5 do
    local v = V[i]
    e = e + 0.5 * m[i] * (v[1] * v[1] + v[2] * v[2] + v[3] * v[3])
    for j = i + 1, 5 do
      local a, b = P[i], P[j]
      local dx, dy, dz = a[1] - b[1], a[2] - b[2], a[3] - b[3]
      e = e - m[i] * m[j] / math.sqrt(dx * dx + dy * dy + dz * dz)
    end
  end
  return e
end
local e0 = energy()
for step = 1, 20000 do
  for i = 1, 5 do
    for j = i + 1, 5 do
      local a, b = P[i], P[j]
      local dx, dy, dz = a[1] - b[1], a[2] - b[2], a[3] - b[3]
      local d2 = dx * dx + dy * dy + dz * dz
      local mag = dt / (d2 * math.sqrt(d2))
      local vi, vj = V[i], V[j]
      local fj, fi = m[j] * mag, m[i] * mag
      vi[1] = vi[1] - dx * fj; vi[2] = vi[2] - dy * fj; vi[3] = vi[3] - dz * fj
      vj[1] = vj[1] + dx * fi; vj[2] = vj[2] + dy * fi; vj[3] = vj[3] + dz * fi
    end
  end
  for i = 1, 5 do
    local p, v = P[i], V[i]
    p[1] = p[1] + dt * v[1]; p[2] = p[2] + dt * v[2]; p[3] = p[3] + dt * v[3]
  end
end
local e1 = energy()
local check = string.format("%.9f %.9f", e0, e1)
print(string.format("@@%s|%.6f@@", check, os.clock() - t0))
