-- if / elseif chains inside a function called in a loop: a score by the digits of a number.
local t0 = os.clock()
local function score(n)
  local d = n % 10
  local s
  if d == 0 then
    s = 5
  elseif d == 1 then
    s = 1
  elseif d == 2 or d == 3 then
    s = 2
  elseif d < 6 then
    s = d - 1
  elseif d == 7 and n % 3 == 0 then
    s = 11
  elseif n % 7 == 0 then
    s = -3
  else
    s = 0
  end
  return s
end
local total = 0
for i = 1, 3000000 do
  total = total + score(i)
end
local check = string.format("%d", total)
print(string.format("@@%s|%.6f@@", check, os.clock() - t0))
