-- Insertion sort of 3000 numbers, three times over: indexed reads and stores, a while with and.
local t0 = os.clock()
local n = 3000
local seed = 42
local ok = 1
local a
for round = 1, 3 do
  a = {}
  for i = 1, n do
    seed = (seed * 16807) % 2147483647
    a[i] = seed / 2147483647
  end
  for i = 2, n do
    local key = a[i]
    local j = i - 1
    while j >= 1 and a[j] > key do
      a[j + 1] = a[j]
      j = j - 1
    end
    a[j + 1] = key
  end
  for i = 2, n do
    if a[i - 1] > a[i] then ok = 0 end
  end
end
local check = string.format("%d %.12f %.12f", ok, a[1], a[#a])
print(string.format("@@%s|%.6f@@", check, os.clock() - t0))
