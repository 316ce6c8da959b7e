-- Vectors that grow by stores past their end, read back by index and with #.
local t0 = os.clock()
local v = {}
for i = 1, 200000 do
  v[i] = (i * 7) % 13
end
local w = {}
for i = 1, #v do
  if v[i] > 6 then
    w[#w + 1] = v[i] - v[#v - i + 1]
  end
end
local p = {0}
for i = 2, 100000 do
  p[i] = p[i - 1] + w[i % #w + 1]
end
local check = string.format("%d %d %.0f %.0f", #v, #w, p[#p], w[#w])
print(string.format("@@%s|%.6f@@", check, os.clock() - t0))
