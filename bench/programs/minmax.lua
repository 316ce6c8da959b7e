-- A running maximum and minimum with if / else over a generated signal, with where each was seen and the widest swing.
local t0 = os.clock()
local seed = 12345
local mx, mn, imx, imn, swing, prev, ups = -1, 2000000, 0, 0, 0, 0, 0
for i = 1, 2000000 do
  seed = (seed * 16807) % 2147483647
  local v = seed % 1000000 - i % 1000
  if v > mx then
    mx = v
    imx = i
  else
    if v < mn then
      mn = v
      imn = i
    end
  end
  local d = v - prev
  if d < 0 then
    d = -d
  else
    ups = ups + 1
  end
  if d > swing then
    swing = d
  end
  prev = v
end
local check = string.format("%d %d %d %d %d %d", mx, imx, mn, imn, swing, ups)
print(string.format("@@%s|%.6f@@", check, os.clock() - t0))
