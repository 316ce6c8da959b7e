-- Trial division: the prime factors of many numbers, while loops with and / or, a helper function.
local t0 = os.clock()
function smallest(n)
  local f = 2
  while f * f <= n and n % f ~= 0 do
    if f == 2 then f = 3 else f = f + 2 end
  end
  if f * f > n or n % f ~= 0 then f = n end
  return f
end
local count, biggest, sumf = 0, 0, 0
for n = 2, 60000 do
  local k, nf = n, 0
  while k > 1 do
    local f = smallest(k)
    repeat
      k = k / f; nf = nf + 1
    until k % f ~= 0 or k == 1
    sumf = sumf + f
  end
  count = count + nf
  if not (nf < biggest) then biggest = nf end
end
local check = string.format("%d %d %d", count, biggest, sumf)
print(string.format("@@%s|%.6f@@", check, os.clock() - t0))
