-- Words of a generated text counted in a hash table, the most frequent found.
local t0 = os.clock()
local words = {"alpha", "beta", "gamma", "delta", "eps", "zeta", "eta", "theta"}
local h = {}
local seed, total = 5, 0
for i = 1, 300000 do
  seed = (seed * 16807) % 2147483647
  local wd = words[seed % 8 + 1]
  seed = (seed * 16807) % 2147483647
  wd = wd .. string.format("%d", seed % 50)
  h[wd] = (h[wd] or 0) + 1
  total = total + #wd
end
local best = 0
for i = 1, 8 do
  for j = 0, 49 do
    local c = h[words[i] .. string.format("%d", j)] or 0
    if c > best then best = c end
  end
end
local check = string.format("%d %d", total, best)
print(string.format("@@%s|%.6f@@", check, os.clock() - t0))
