-- A thousand automata, each keeping a count of its own, stepped in turn a thousand times each.
local t0 = os.clock()
local m = 1000
local rounds = 1000
local autos = {}
for j = 1, m do
  local step = j
  autos[j] = coroutine.wrap(function()
    local k = 0
    while true do
      k = k + step
      coroutine.yield(k)
    end
  end)
end
local sum = 0
for r = 1, rounds do
  for j = 1, m do
    sum = sum + autos[j]()
  end
end
local check = string.format("%.0f", sum)
print(string.format("@@%s|%.6f@@", check, os.clock() - t0))
