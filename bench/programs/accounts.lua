-- Records taken out of a list one at a time, updated over many steps and put back.
local t0 = os.clock()
local accts = {}
for i = 1, 300 do
  accts[i] = {balance = 100 + i, rate = 0.0001 * (i % 7), fees = 0}
end
for m = 1, 200 do
  for i = 1, 300 do
    local a = accts[i]
    for d = 1, 30 do
      a.balance = a.balance * (1 + a.rate) - 0.01
      a.fees = a.fees + 0.01
    end
    accts[i] = a
  end
end
local total, fees = 0, 0
for i = 1, 300 do
  total = total + accts[i].balance
  fees = fees + accts[i].fees
end
local check = string.format("%.6f %.2f", total, fees)
print(string.format("@@%s|%.6f@@", check, os.clock() - t0))
