-- Objects of three fields: a million made and kept in a list, a field of each read, a field of
-- each written, and a field written on a million objects whose class inherits it through three
-- levels of bases.
local t0 = os.clock()
local Point = {}
Point.__index = Point
function Point.new()
  return setmetatable({x = 0, y = 0, z = 0}, Point)
end
local Base = {}
Base.__index = Base
function Base.new(cls)
  return setmetatable({x = 0, y = 0, z = 0}, cls)
end
local Middle = setmetatable({}, Base)
Middle.__index = Middle
local Upper = setmetatable({}, Middle)
Upper.__index = Upper
local Leaf = setmetatable({}, Upper)
Leaf.__index = Leaf
local n = 1000000
local pts, deep = {}, {}
for i = 1, n do
  local p = Point.new()
  p.y = i
  pts[i] = p
  deep[i] = Base.new(Leaf)
end
local read = 0
for i = 1, n do
  read = read + pts[i].y
end
for i = 1, n do
  pts[i].z = i * 0.5
end
for i = 1, n do
  deep[i].x = i
end
local total = 0
for i = 1, n do
  total = total + pts[i].z + deep[i].x
end
local check = string.format("%.0f %.1f", read, total)
print(string.format("@@%s|%.6f@@", check, os.clock() - t0))
