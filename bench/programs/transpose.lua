-- A 300 x 200 matrix filled, transposed and read back by two nested loops bounded by its sizes.
local t0 = os.clock()
local rows, cols = 300, 200
local a = {}
for i = 1, rows do
  a[i] = {}
  for j = 1, cols do
    a[i][j] = i * 1000 + j
  end
end
local total = 0
local t
for round = 1, 5 do
  t = {}
  for j = 1, #a[1] do t[j] = {} end
  for i = 1, #a do
    for j = 1, #a[i] do
      t[j][i] = a[i][j]
    end
  end
  for j = 1, #t do
    total = total + t[j][#t[j]] - t[j][1]
  end
end
local check = string.format("%d %d %d %d", #t, #t[1], t[#t][1], total)
print(string.format("@@%s|%.6f@@", check, os.clock() - t0))
