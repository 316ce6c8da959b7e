-- Collatz chains: while, repeat ... until and loops whose conditions use and, or and not.
local t0 = os.clock()
local steps, longest, best = 0, 0, 0
for start = 1, 60000 do
  local n, len = start, 0
  while n ~= 1 and not (n < 1) do
    if n % 2 == 0 then
      n = n / 2
    else
      n = 3 * n + 1
    end
    len = len + 1
  end
  if len > longest or (len == longest and start < best) then
    longest, best = len, start
  end
  steps = steps + len
end
local k, m = 0, 27
repeat
  m = m - 3
  k = k + 1
until m < 0 or k >= 1000
local q, r = 0, 1
while not (q >= 500000 and not (r == 0)) do
  q = q + r
  r = r + 1
end
local check = string.format("%d %d %d %d %d", steps, longest, best, k, r)
print(string.format("@@%s|%.6f@@", check, os.clock() - t0))
