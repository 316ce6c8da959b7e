-- Breadth-first search over a grid with walls, a table used as the queue.
local t0 = os.clock()
local w, h = 120, 120
local wall = {}
local seed = 3
for y = 1, h do
  wall[y] = {}
  for x = 1, w do
    seed = (seed * 16807) % 2147483647
    wall[y][x] = (seed % 100 < 12) and 1 or 0
  end
end
wall[1][1] = 0
local total, reached = 0, 0
for round = 1, 10 do
  local dist = {}
  for y = 1, h do
    dist[y] = {}
    for x = 1, w do dist[y][x] = -1 end
  end
  dist[1][1] = 0
  local q = {1}
  local head = 1
  while head <= #q do
    local c = q[head]; head = head + 1
    local y = (c - 1) // w + 1
    local x = c - (y - 1) * w
    local dd = dist[y][x] + 1
    if x > 1 and wall[y][x - 1] == 0 and dist[y][x - 1] < 0 then
      dist[y][x - 1] = dd; q[#q + 1] = c - 1
    end
    if x < w and wall[y][x + 1] == 0 and dist[y][x + 1] < 0 then
      dist[y][x + 1] = dd; q[#q + 1] = c + 1
    end
    if y > 1 and wall[y - 1][x] == 0 and dist[y - 1][x] < 0 then
      dist[y - 1][x] = dd; q[#q + 1] = c - w
    end
    if y < h and wall[y + 1][x] == 0 and dist[y + 1][x] < 0 then
      dist[y + 1][x] = dd; q[#q + 1] = c + w
    end
  end
  reached, total = 0, 0
  for y = 1, h do
    for x = 1, w do
      if dist[y][x] >= 0 then
        reached = reached + 1
        total = total + dist[y][x]
      end
    end
  end
end
local check = string.format("%d %d", reached, total)
print(string.format("@@%s|%.6f@@", check, os.clock() - t0))
