-- Nested data as a reader of some text format leaves it: a node is a table of a weight, a name
-- and a list of its parts, each part a node or a list of numbers. Recursive walks sum the
-- weights by depth and the numbers, count the nodes and find the longest name.
local t0 = os.clock()
local seed = 7
local function make(depth)
  local parts = {}
  seed = (seed * 16807) % 2147483647
  local n = 1 + seed % 5
  for j = 1, n do
    seed = (seed * 16807) % 2147483647
    if seed % 3 == 0 and depth < 6 then
      parts[#parts + 1] = make(depth + 1)
    else
      local nums = {}
      for k = 1, 1 + seed % 7 do
        nums[#nums + 1] = (seed + k * k) % 50
      end
      parts[#parts + 1] = nums
    end
  end
  seed = (seed * 16807) % 2147483647
  return {weight = seed % 100, name = string.format("n%d", seed % 9973), parts = parts}
end
local function weigh(t, depth)
  local s = t.weight * depth
  local parts = t.parts
  for j = 1, #parts do
    local x = parts[j]
    if x.parts then
      s = s + weigh(x, depth + 1)
    else
      for k = 1, #x do
        s = s + x[k]
      end
    end
  end
  return s
end
local function census(t)
  local nodes, longest = 1, #t.name
  local parts = t.parts
  for j = 1, #parts do
    local x = parts[j]
    if x.parts then
      local m, l = census(x)
      nodes = nodes + m
      longest = math.max(longest, l)
    end
  end
  return nodes, longest
end
local forest = {}
for k = 1, 400 do
  forest[#forest + 1] = make(1)
end
local total, nodes, longest = 0, 0, 0
for pass = 1, 10 do
  for k = 1, #forest do
    total = total + weigh(forest[k], pass)
  end
end
for k = 1, #forest do
  local m, l = census(forest[k])
  nodes = nodes + m
  longest = math.max(longest, l)
end
local check = string.format("%d %d %d", total, nodes, longest)
print(string.format("@@%s|%.6f@@", check, os.clock() - t0))
