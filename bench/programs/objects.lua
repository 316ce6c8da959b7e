-- A class with member calls in a loop: a particle that moves, bounces and keeps a count.
local t0 = os.clock()
local Particle = {}
Particle.__index = Particle
function Particle.new()
  return setmetatable({x = 0, v = 1, hits = 0}, Particle)
end
function Particle:step(dt)
  self.x = self.x + self.v * dt
  if self.x > 10 or self.x < 0 then
    self.v = -self.v
    self.hits = self.hits + 1
  end
  return self.x
end
function Particle:energy()
  return 0.5 * self.v * self.v
end
local p = Particle.new()
p.v = 0.7
local acc = 0
for i = 1, 2000000 do
  acc = acc + p:step(0.1) + p:energy()
end
local check = string.format("%d %.6f", p.hits, acc)
print(string.format("@@%s|%.6f@@", check, os.clock() - t0))
