-- Binary search in a sorted table: many keys looked up, the middle found by floor, hits and probes counted.
local t0 = os.clock()
local n = 100000
local v = {}
for i = 1, n do
  v[i] = 2 * i + i % 2
end
local hits, probes, possum = 0, 0, 0
for q = 1, 150000 do
  local x = (q * 7919) % (2 * n + 3)
  local lo, hi, pos = 1, n, 0
  while lo <= hi do
    local mid = (lo + hi) // 2
    probes = probes + 1
    if v[mid] == x then
      pos = mid
      break
    elseif v[mid] < x then
      lo = mid + 1
    else
      hi = mid - 1
    end
  end
  if pos > 0 then
    hits = hits + 1
    possum = possum + pos
  end
end
local check = string.format("%d %d %.0f", hits, probes, possum)
print(string.format("@@%s|%.6f@@", check, os.clock() - t0))
