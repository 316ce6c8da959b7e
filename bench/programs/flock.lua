-- A flock of three kinds of walkers in one list, stepped through the same call: drifters keep
-- their heading, bouncers turn at the walls, and tired walkers slow down as they go; each step
-- returns how far the walker got, and the tally reads the flock's spread at the end.
local t0 = os.clock()
local function kind(step)
  local c = {step = step}
  c.__index = c
  c.new = function () return setmetatable({x = 0, v = 1}, c) end
  return c
end
local Drifter = kind(function (self, dt)
  self.x = self.x + self.v * dt
  return self.x
end)
local Bouncer = kind(function (self, dt)
  self.x = self.x + self.v * dt
  if self.x > 50 or self.x < -50 then self.v = -self.v end
  return self.x
end)
local Tired = kind(function (self, dt)
  self.v = self.v * 0.999
  self.x = self.x + self.v * dt
  return self.x
end)
local flock = {}
for i = 1, 3000 do
  local k = i % 7
  local w
  if k < 3 then w = Drifter.new() elseif k < 5 then w = Bouncer.new() else w = Tired.new() end
  w.v = 0.25 + (i % 11) * 0.5
  flock[#flock + 1] = w
end
local reach = 0
for t = 1, 300 do
  for i = 1, #flock do
    reach = reach + flock[i]:step(0.1)
  end
end
local lo, hi = 0, 0
for i = 1, #flock do
  lo = math.min(lo, flock[i].x)
  hi = math.max(hi, flock[i].x)
end
local check = string.format("%.4f %.4f %.4f", reach, lo, hi)
print(string.format("@@%s|%.6f@@", check, os.clock() - t0))
