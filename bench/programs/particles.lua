-- Particles held in a list: each step moves every one by a member call through the list, walls turn it back, close neighbours trade speeds, the energy summed from fields read through the list.
local t0 = os.clock()
local Particle = {}
Particle.__index = Particle
function Particle.new() return setmetatable({x = 0, v = 0, bounces = 0}, Particle) end
function Particle:move(dt)
  self.x = self.x + self.v * dt
  if self.x < 0 or self.x > 100 then
    self.v = -self.v
    self.bounces = self.bounces + 1
  end
end
local n = 200
local ps = {}
local seed = 17
for k = 1, n do
  local p = Particle.new()
  seed = (seed * 16807) % 2147483647
  p.x = seed % 100
  seed = (seed * 16807) % 2147483647
  p.v = (seed % 200 - 100) / 10
  ps[#ps + 1] = p
end
local energy, swaps = 0, 0
for step = 1, 10000 do
  for k = 1, n do
    ps[k]:move(0.05)
  end
  for k = 2, n do
    if math.abs(ps[k].x - ps[k - 1].x) < 0.5 then
      local t = ps[k].v
      ps[k].v = ps[k - 1].v
      ps[k - 1].v = t
      swaps = swaps + 1
    end
  end
  for k = 1, n do
    energy = energy + 0.5 * ps[k].v * ps[k].v
  end
end
local bounces, mean = 0, 0
for k = 1, n do
  bounces = bounces + ps[k].bounces
  mean = mean + ps[k].x
end
local check = string.format("%d %d %.6f %.6f", bounces, swaps, energy, mean / n)
print(string.format("@@%s|%.6f@@", check, os.clock() - t0))
