-- Palindromes among the squares: each square's digits reversed character by character and checked by index.
local t0 = os.clock()
local count, last, revsum = 0, 0, 0
for n = 1, 60000 do
  local s = string.format("%.0f", n * n)
  local r = ""
  for k = #s, 1, -1 do
    r = r .. s:sub(k, k)
  end
  revsum = revsum + #r + (r:sub(1, 1) == "1" and 1 or 0)
  local i, j, ok = 1, #s, true
  while i < j do
    if s:sub(i, i) ~= s:sub(j, j) then
      ok = false
      break
    end
    i = i + 1
    j = j - 1
  end
  if ok then
    count = count + 1
    last = n
  end
end
local check = string.format("%d %d %d", count, last, revsum)
print(string.format("@@%s|%.6f@@", check, os.clock() - t0))
