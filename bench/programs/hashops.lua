-- Hash tables under a million whole-number keys spread over 0..10^6: insert, find, update, walk.
local t0 = os.clock()
local n = 1000000
local h = {[-1] = 0}
for i = 1, n do
  h[(i * 7919) % 1000003] = i
end
local found = 0
for i = 1, n do
  found = found + h[(i * 7919) % 1000003]
end
for i = 1, n do
  local k = (i * 7919) % 1000003
  h[k] = h[k] + 1
end
local walked, count = 0, 0
for _, v in pairs(h) do
  walked = walked + v
  count = count + 1
end
local check = string.format("%d %.0f %.0f", count, found, walked)
print(string.format("@@%s|%.6f@@", check, os.clock() - t0))
