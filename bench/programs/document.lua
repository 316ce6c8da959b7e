-- A document as a reader of some markup would leave it: a block is a list of words (each kept as
-- its length), figures (a table of width and height) and blocks nested in it.
-- One recursive descent weighs it all, words by their depth and figures by their area, and
-- counts the words and figures it meets along the way.
local t0 = os.clock()
local seed = 11
local function grow(depth)
  local b = {}
  seed = (seed * 16807) % 2147483647
  local n = 2 + seed % 6
  for j = 1, n do
    seed = (seed * 16807) % 2147483647
    local r = seed % 10
    if r < 3 and depth < 7 then
      b[#b + 1] = grow(depth + 1)
    elseif r == 3 then
      b[#b + 1] = {width = 1 + seed % 40, height = 1 + seed % 30}
    else
      b[#b + 1] = 1 + seed % 12
    end
  end
  return b
end
local words, figures = 0, 0
local function weigh(b, depth)
  local s = 0
  for j = 1, #b do
    local x = b[j]
    if type(x) == "number" then
      s = s + x * depth
      words = words + 1
    elseif x.width then
      s = s + x.width * x.height + depth
      figures = figures + 1
    else
      s = s + weigh(x, depth + 1)
    end
  end
  return s
end
local doc = {}
for k = 1, 1500 do
  doc[#doc + 1] = grow(1)
end
local total = 0
for pass = 1, 6 do
  total = total + weigh(doc, 0)
end
local check = string.format("%d %d %d %d", #doc, total, words, figures)
print(string.format("@@%s|%.6f@@", check, os.clock() - t0))
