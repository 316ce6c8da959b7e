-- Callbacks whose settings live in globals (a function value captures nothing), and a method of two outputs taken by [a, b] = x.f(...), in loops.
local t0 = os.clock()
lo = 200; hi = 700; rate = 0.5
local inband = function(x) return x >= lo and x <= hi end
local grow = function(x) return x * (1 + rate) - lo end
local Box = {}; Box.__index = Box
function Box.new() return setmetatable({w = 1, h = 1}, Box) end
function Box:span(k) return self.w * self.h * k, 2 * (self.w + self.h) + k end
local b = Box.new(); b.w = 3; b.h = 0.5
local seed, count, total, area, perim = 7, 0, 0, 0, 0
for i = 1, 600000 do
  seed = (seed * 16807) % 2147483647
  local x = seed % 1000
  if inband(x) then
    count = count + 1
    total = total + grow(x)
  end
  local a, p = b:span(i % 10)
  area = area + a
  perim = perim + p
end
local check = string.format("%d %.4f %.1f %.1f", count, total, area, perim)
print(string.format("@@%s|%.6f@@", check, os.clock() - t0))
