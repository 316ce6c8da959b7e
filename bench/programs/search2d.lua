-- Pairs of a table whose sum hits a target: nested for loops with break and goto continue, counted per row.
local t0 = os.clock()
local n = 5000
local v = {}
for i = 1, n do
  v[i] = (i * 7919) % 10007
end
local found, skipped, firsts = 0, 0, 0
for i = 1, n do
  if v[i] % 5 == 0 then
    skipped = skipped + 1
    goto continue_i
  end
  for j = i + 1, n do
    if v[j] % 5 == 0 then
      goto continue_j
    end
    if (v[i] + v[j]) % 1009 == 0 then
      found = found + 1
      firsts = firsts + j
      break
    end
    ::continue_j::
  end
  ::continue_i::
end
local check = string.format("%d %d %d", found, skipped, firsts)
print(string.format("@@%s|%.6f@@", check, os.clock() - t0))
