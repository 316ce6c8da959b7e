-- An automaton nested in an automaton: each run of the outer one runs the inner one and passes on what it put.
local t0 = os.clock()
local n = 100000
local inner = coroutine.wrap(function()
  local k = 0
  while true do
    k = k + 1
    coroutine.yield(k * 2)
  end
end)
local outer = coroutine.wrap(function()
  while true do
    coroutine.yield(inner() + 1)
  end
end)
local sum = 0
for i = 1, n do
  sum = sum + outer()
end
local check = string.format("%.0f", sum)
print(string.format("@@%s|%.6f@@", check, os.clock() - t0))
