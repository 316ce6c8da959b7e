-- A drawing of shapes of four kinds under one base: areas, outlines and a weight that the base
-- works out from each kind's own area; some kinds keep the base's methods, some replace them,
-- and every shape is grown now and then, all through the same few call sites.
local t0 = os.clock()
local Shape = {}
Shape.__index = Shape
function Shape:area() return self.w * self.h end
function Shape:rim() return 2 * (self.w + self.h) end
function Shape:weight(density) return density * self:area() + 0.5 * self:rim() end
function Shape:grow(k)
  self.w = self.w * k
  self.h = self.h * k
  return self.w
end
local function derive(base)
  local c = setmetatable({}, {__index = base})
  c.__index = c
  c.new = function () return setmetatable({w = 1, h = 1}, c) end
  return c
end
local Box = derive(Shape)
local Disc = derive(Shape)
function Disc:area() return 3.25 * self.w * self.w end
function Disc:rim() return 6.5 * self.w end
local Wedge = derive(Shape)
function Wedge:area() return 0.5 * self.w * self.h end
local Ring = derive(Disc)
function Ring:area() return 3.25 * (self.w * self.w - self.h * self.h) end
function Ring:grow(k)
  self.w = self.w * k
  return self.w
end
local kinds = {Box, Disc, Wedge, Ring}
local drawing = {}
local seed = 7
for i = 1, 100000 do
  seed = (seed * 1103 + 12345) % 65536
  local s = kinds[1 + seed % 4].new()
  s.w = 1 + seed % 13
  s.h = 1 + seed % 5
  drawing[#drawing + 1] = s
end
local surface, outline, mass = 0, 0, 0
for pass = 1, 3 do
  for i = 1, #drawing do
    surface = surface + drawing[i]:area()
    outline = outline + drawing[i]:rim()
    if i % 3 == pass - 1 then
      mass = mass + drawing[i]:weight(0.75)
      drawing[i]:grow(1.125)
    end
  end
end
local check = string.format("%.6f %.6f %.6f", surface, outline, mass)
print(string.format("@@%s|%.6f@@", check, os.clock() - t0))
