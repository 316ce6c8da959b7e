-- Lists and hash tables in loops: counts under string keys, a list that grows and is read back by position.
local t0 = os.clock()
local h = {k0 = 0}
for i = 1, 100000 do
  local key = string.format("k%d", (i * 31) % 997)
  h[key] = (h[key] or 0) + 1
end
local big = 0
for i = 0, 996 do
  local c = h[string.format("k%d", i)] or 0
  if c > big then big = c end
end
local L = {}
for i = 1, 100000 do
  L[#L + 1] = i % 17
end
local s = 0
for i = 1, #L do
  s = s + L[i] * (i % 3)
end
local check = string.format("%d %d %d", big, #L, s)
print(string.format("@@%s|%.6f@@", check, os.clock() - t0))
