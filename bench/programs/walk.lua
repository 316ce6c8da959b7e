-- Random walks until they leave a band: a while whose condition uses not and or over a step counter.
local t0 = os.clock()
local seed = 5
local escapes, total, trials = 0, 0, 0
while trials < 3000 do
  local pos, steps = 0, 0
  while not (pos >= 30 or pos <= -30) and steps < 2000 do
    seed = (seed * 16807) % 2147483647
    if seed % 2 == 0 then
      pos = pos + 1
    else
      pos = pos - 1
    end
    steps = steps + 1
  end
  if pos >= 30 or pos <= -30 then
    escapes = escapes + 1
  end
  total = total + steps
  trials = trials + 1
end
local check = string.format("%d %d %d", escapes, total, seed)
print(string.format("@@%s|%.6f@@", check, os.clock() - t0))
