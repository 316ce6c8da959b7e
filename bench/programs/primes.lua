-- Primes below 300,000 counted by trial division: a while whose condition uses and and %.
local t0 = os.clock()
local count = 0
local last = 0
for n = 2, 300000 do
  local d = 2
  while d * d <= n and n % d ~= 0 do
    d = d + 1
  end
  if d * d > n then
    count = count + 1
    last = n
  end
end
local check = string.format("%d %d", count, last)
print(string.format("@@%s|%.6f@@", check, os.clock() - t0))
