-- Quicksort of an array in place, the ranges still to sort kept on a table used as a stack.
local t0 = os.clock()
local seed, sorted, parts = 11, 0, 0
local v
for round = 1, 4 do
  v = {}
  for k = 1, 50000 do
    seed = (seed * 16807) % 2147483647
    v[k] = seed % 100000
  end
  local todo = {1, 50000}
  while #todo > 0 do
    local hi = todo[#todo]; todo[#todo] = nil
    local lo = todo[#todo]; todo[#todo] = nil
    while lo < hi do
      local p = v[(lo + hi) // 2]
      local i, j = lo, hi
      while i <= j do
        while v[i] < p do i = i + 1 end
        while v[j] > p do j = j - 1 end
        if i <= j then
          v[i], v[j] = v[j], v[i]
          i = i + 1; j = j - 1
        end
      end
      if j - lo < hi - i then
        todo[#todo + 1] = i; todo[#todo + 1] = hi
        hi = j
      else
        todo[#todo + 1] = lo; todo[#todo + 1] = j
        lo = i
      end
      parts = parts + 1
    end
  end
  for k = 2, 50000 do
    if v[k - 1] <= v[k] then sorted = sorted + 1 end
  end
end
local check = string.format("%d %d %d", sorted, parts, v[25000])
print(string.format("@@%s|%.6f@@", check, os.clock() - t0))
