-- Ways up a staircase in strides of one, two or three steps, never the same stride twice in a
-- row, counted by plain recursion. Each call carries the climb's description (a list: its name,
-- its strides, the walker's function) down the recursion untouched, as an evaluator carries its
-- environment, and the caller reads it afterwards.
local t0 = os.clock()
local function ways(climb, left, last)
  if left == 0 then return 1 end
  local n = 0
  if last ~= 1 and left >= 1 then n = n + ways(climb, left - 1, 1) end
  if last ~= 2 and left >= 2 then n = n + ways(climb, left - 2, 2) end
  if last ~= 3 and left >= 3 then n = n + ways(climb, left - 3, 3) end
  return n
end
local function stride(s) return s end
local total, names = 0, 0
for rep = 1, 6 do
  for steps = 10, 27 do
    local climb = {"stairs", steps, {1, 2, 3}, stride}
    total = total + ways(climb, steps, 0)
    names = names + #climb[1]
  end
end
local check = string.format("%d %d", total, names)
print(string.format("@@%s|%.6f@@", check, os.clock() - t0))
