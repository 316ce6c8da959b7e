-- Conway's game of life on a 64 x 64 torus for 200 steps: two indices, neighbours counted, rules with and and or.
local t0 = os.clock()
local n = 64
local g = {}
local seed = 3
for i = 1, n do
  g[i] = {}
  for j = 1, n do
    seed = (seed * 16807) % 2147483647
    if seed % 3 == 0 then g[i][j] = 1 else g[i][j] = 0 end
  end
end
for step = 1, 200 do
  local h = {}
  for i = 1, n do
    h[i] = {}
    local up = i - 1
    if up < 1 then up = n end
    local down = i + 1
    if down > n then down = 1 end
    for j = 1, n do
      local left = j - 1
      if left < 1 then left = n end
      local right = j + 1
      if right > n then right = 1 end
      local c = g[up][left] + g[up][j] + g[up][right] + g[i][left] + g[i][right] + g[down][left] + g[down][j] + g[down][right]
      if c == 3 or (c == 2 and g[i][j] == 1) then
        h[i][j] = 1
      else
        h[i][j] = 0
      end
    end
  end
  g = h
end
local alive = 0
for i = 1, n do
  for j = 1, n do
    alive = alive + g[i][j]
  end
end
local check = string.format("%d", alive)
print(string.format("@@%s|%.6f@@", check, os.clock() - t0))
