-- Sieve of Eratosthenes over 2,000,000 numbers: indexed reads and stores in a for loop and a nested while.
local t0 = os.clock()
local n = 2000000
local flags = {}
for i = 1, n do flags[i] = 1 end
flags[1] = 0
local count = 0
for i = 2, n do
  if flags[i] ~= 0 then
    count = count + 1
    local j = i * i
    while j <= n do
      flags[j] = 0
      j = j + i
    end
  end
end
local check = string.format("%d", count)
print(string.format("@@%s|%.6f@@", check, os.clock() - t0))
