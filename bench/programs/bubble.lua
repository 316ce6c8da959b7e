-- Bubble sort of 3000 numbers with a swapped flag: a while over a for, reads and swaps by index.
local t0 = os.clock()
local n = 3000
local a = {}
local seed = 7
for i = 1, n do
  seed = (seed * 16807) % 2147483647
  a[i] = seed % 10000
end
local swapped = true
local passes = 0
while swapped do
  swapped = false
  for i = 1, n - 1 do
    if a[i] > a[i + 1] then
      local t = a[i]
      a[i] = a[i + 1]
      a[i + 1] = t
      swapped = true
    end
  end
  n = n - 1
  passes = passes + 1
end
local sorted = 1
for i = 2, #a do
  if a[i - 1] > a[i] then
    sorted = 0
  end
end
local check = string.format("%d %d %d %d", sorted, passes, a[1], a[#a])
print(string.format("@@%s|%.6f@@", check, os.clock() - t0))
