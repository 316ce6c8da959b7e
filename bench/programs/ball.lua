-- A struct-like table whose fields a loop updates directly: a ball falling and bouncing, its bounces counted.
local t0 = os.clock()
local Ball = {}
Ball.__index = Ball
function Ball.new()
  return setmetatable({x = 0, y = 10, vx = 1.5, vy = 0, bounces = 0}, Ball)
end
local b = Ball.new()
local dt = 0.001
for step = 1, 1500000 do
  b.vy = b.vy - 9.81 * dt
  b.x = b.x + b.vx * dt
  b.y = b.y + b.vy * dt
  if b.y < 0 then
    b.y = -b.y
    b.vy = -b.vy
    b.bounces = b.bounces + 1
  end
end
local check = string.format("%d %.6f %.6f %.6f", b.bounces, b.x, b.y, b.vy)
print(string.format("@@%s|%.6f@@", check, os.clock() - t0))
