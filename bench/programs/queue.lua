-- A one-server queue simulated tick by tick: repeat ... until with or and not, waiting times summed.
local t0 = os.clock()
local seed = 99
local t, waiting, busy, left, served, waited, longest = 0, 0, false, 0, 0, 0, 0
repeat
  t = t + 1
  seed = (seed * 16807) % 2147483647
  if seed % 100 < 30 then
    waiting = waiting + 1
  end
  if busy then
    left = left - 1
    if left <= 0 then
      busy = false
      served = served + 1
    end
  end
  if not busy and waiting > 0 then
    seed = (seed * 16807) % 2147483647
    left = 1 + seed % 5
    busy = true
    waiting = waiting - 1
  end
  waited = waited + waiting
  if waiting > longest then
    longest = waiting
  end
until t >= 3000000 or (served >= 900000 and not busy)
local check = string.format("%d %d %d %d", t, served, waited, longest)
print(string.format("@@%s|%.6f@@", check, os.clock() - t0))
