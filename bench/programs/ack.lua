-- Ackermann's function: recursion on two arguments, bounded to m = 3.
local t0 = os.clock()
local function ack(m, n)
  local r
  if m == 0 then
    r = n + 1
  elseif n == 0 then
    r = ack(m - 1, 1)
  else
    r = ack(m - 1, ack(m, n - 1))
  end
  return r
end
local s = 0
for n = 1, 8 do
  s = s + ack(3, n)
end
s = s + ack(2, 300)
local check = string.format("%d", s)
print(string.format("@@%s|%.6f@@", check, os.clock() - t0))
