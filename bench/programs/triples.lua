-- Nested for loops with break and continue (goto): Pythagorean triples and primes by trial division.
local t0 = os.clock()
local count, perim = 0, 0
for a = 1, 400 do
  for b = a, 400 do
    if (a + b) % 2 == 0 and a % 2 == 0 then
      goto continue
    end
    for c = b, 600 do
      if a * a + b * b < c * c then
        break
      end
      if a * a + b * b == c * c then
        count = count + 1
        perim = perim + a + b + c
      end
    end
    ::continue::
  end
end
local primes = 0
for n = 2, 150000 do
  local isp = 1
  for d = 2, n do
    if d * d > n then break end
    if n % d == 0 then
      isp = 0
      break
    end
  end
  primes = primes + isp
end
local check = string.format("%d %d %d", count, perim, primes)
print(string.format("@@%s|%.6f@@", check, os.clock() - t0))
