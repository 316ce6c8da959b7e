-- Fibonacci numbers modulo a prime, kept in a memo table that grows by one store at a time, many times over.
local t0 = os.clock()
local total = 0
local memo
for round = 1, 2000 do
  memo = {1, 1}
  for k = 3, 2000 do
    memo[k] = (memo[k - 1] + memo[k - 2]) % 1000003
  end
  total = (total + memo[#memo] + memo[round]) % 1000003
end
local check = string.format("%d %d %d", #memo, memo[#memo], total)
print(string.format("@@%s|%.6f@@", check, os.clock() - t0))
