-- Digits taken off numbers in a repeat ... until loop; a for loop that skips with goto continue and stops with break.
local t0 = os.clock()
local total, stopped, skipped = 0, 0, 0
for n = 1, 300000 do
  local m, ds, nd = n, 0, 0
  repeat
    ds = ds + m % 10
    m = (m - m % 10) // 10
    nd = nd + 1
  until m == 0
  if ds % 3 == 0 then
    skipped = skipped + 1
    goto continue_n
  end
  do
    local acc = 0
    for k = 1, 20 do
      if k % nd == 0 then
        goto continue_k
      end
      acc = acc + k * ds
      if acc > 400 then
        stopped = stopped + 1
        break
      end
      ::continue_k::
    end
    total = total + acc
  end
  ::continue_n::
end
local check = string.format("%d %d %d", total, stopped, skipped)
print(string.format("@@%s|%.6f@@", check, os.clock() - t0))
