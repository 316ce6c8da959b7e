-- An event simulation on a binary heap kept in a table: the earliest event is taken, sifting the
-- last one down from the root, and schedules one or two later ones, sifted up, 300,000 times.
local t0 = os.clock()
local seed = 7
local heap = {}
local n, now, total = 0, 0, 0
for k = 1, 300016 do
  if k > 16 then
    now = heap[1]
    total = total + now % 97
    local x = heap[n]
    heap[n] = nil
    n = n - 1
    if n > 0 then
      local p = 1
      while true do
        local c = 2 * p
        if c > n then break end
        if c < n and heap[c + 1] < heap[c] then c = c + 1 end
        if heap[c] < x then
          heap[p] = heap[c]
          p = c
        else
          break
        end
      end
      heap[p] = x
    end
  end
  local two = (n < 500 and seed % 3 == 0) and 1 or 0
  for m = 1, 1 + two do
    seed = (seed * 16807) % 2147483647
    local t = now + 1 + seed % 1000
    n = n + 1
    heap[n] = t
    local p = n
    while p > 1 and heap[p // 2] > t do
      heap[p] = heap[p // 2]
      p = p // 2
    end
    heap[p] = t
  end
end
local check = string.format("%d %d %d", n, now, total)
print(string.format("@@%s|%.6f@@", check, os.clock() - t0))
