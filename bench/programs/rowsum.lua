-- A matrix filled by two nested loops, then summed row by row into a vector; the largest row kept.
local t0 = os.clock()
local n = 300
local a = {}
for i = 1, n do a[i] = {} end
local rows = {}
local total, bestrow, best = 0, 0, 0
for round = 1, 20 do
  for i = 1, n do
    local row = a[i]
    for j = 1, n do
      row[j] = ((i * 31 + j * 17 + round) % 100) / 10
    end
  end
  for i = 1, n do
    local s = 0
    for j = 1, n do
      s = s + a[i][j]
    end
    rows[i] = s
  end
  for i = 1, n do
    if rows[i] > best then
      best = rows[i]
      bestrow = i
    end
    total = total + rows[i]
  end
end
local check = string.format("%.4f %.4f %d", total, best, bestrow)
print(string.format("@@%s|%.6f@@", check, os.clock() - t0))
