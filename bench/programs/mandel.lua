-- Escape-time iteration on a 200 x 200 grid: nested for loops, a while with and, scalar arithmetic.
local t0 = os.clock()
local w, h, maxit = 200, 200, 1000
local total = 0
for py = 0, h - 1 do
  local y0 = -1.5 + 3 * py / h
  for px = 0, w - 1 do
    local x0 = -2 + 3 * px / w
    local x, y, it = 0, 0, 0
    while x * x + y * y <= 4 and it < maxit do
      local xt = x * x - y * y + x0
      y = 2 * x * y + y0
      x = xt
      it = it + 1
    end
    total = total + it
  end
end
local check = string.format("%d", total)
print(string.format("@@%s|%.6f@@", check, os.clock() - t0))
