-- Collatz chain lengths memoized in a table under number keys, with a while loop per start.
local t0 = os.clock()
local memo = {[1] = 1}
local best, bestn = 0, 0
for n = 2, 30000 do
  local k, steps = n, 0
  while memo[k] == nil do
    if k % 2 == 0 then
      k = k // 2
    else
      k = 3 * k + 1
    end
    steps = steps + 1
  end
  local len = steps + memo[k]
  memo[n] = len
  if len > best then
    best, bestn = len, n
  end
end
local check = string.format("%d %d", best, bestn)
print(string.format("@@%s|%.6f@@", check, os.clock() - t0))
