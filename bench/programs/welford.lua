-- Running mean and variance by Welford's method over 2,000,000 pseudo-random numbers, with the extremes.
local t0 = os.clock()
local seed = 12345
local n, avg, m2 = 0, 0, 0
local lo, hi = 1, 0
for k = 1, 2000000 do
  seed = (seed * 16807) % 2147483647
  local x = seed / 2147483647
  n = n + 1
  local delta = x - avg
  avg = avg + delta / n
  m2 = m2 + delta * (x - avg)
  if x < lo then
    lo = x
  end
  if x > hi then
    hi = x
  end
end
local variance = m2 / (n - 1)
local check = string.format("%.10f %.10f %.8f %.8f", avg, variance, lo, hi)
print(string.format("@@%s|%.6f@@", check, os.clock() - t0))
