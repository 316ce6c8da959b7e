-- Records sorted by a comparison function of two records (group up, score down, then id), and numbers by a one-line comparison: the library calls back into user functions.
local t0 = os.clock()
local seed = 41
local recs, nums = {}, {}
for k = 1, 20000 do
  local r = {id = k, group = 0, score = 0}
  seed = (seed * 16807) % 2147483647
  r.group = seed % 50
  seed = (seed * 16807) % 2147483647
  r.score = seed % 1000
  recs[#recs + 1] = r
  nums[#nums + 1] = seed % 100000
end
local function cmp(a, b)
  if a.group ~= b.group then return a.group - b.group
  elseif a.score ~= b.score then return b.score - a.score
  else return a.id - b.id end
end
local function byrec(L)
  local s = {table.unpack(L)}
  table.sort(s, function(a, b) return cmp(a, b) < 0 end)
  return s
end
local down = function(a, b) return b - a end
local function bydown(L)
  local s = {table.unpack(L)}
  table.sort(s, function(a, b) return down(a, b) < 0 end)
  return s
end
local sum = 0
local s, t
for round = 1, 3 do
  s = byrec(recs)
  for k = 1, #s do sum = (sum + k * s[k].id) % 1000003 end
  t = bydown(nums)
  sum = (sum + t[1] + 7 * t[5000] + 11 * t[20000]) % 1000003
end
local check = string.format("%d %d %d %d", sum, s[1].id, s[20000].id, t[10000])
print(string.format("@@%s|%.6f@@", check, os.clock() - t0))
