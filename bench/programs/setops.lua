-- Sets of numbers: half a million members added in a scattered order, a million membership
-- tests, every other one removed, the rest walked.
local t0 = os.clock()
local S, count = {[-1] = true}, 1
for i = 1, 500000 do
  local k = (i * 7919) % 500009
  if not S[k] then S[k] = true; count = count + 1 end
end
local hits = 0
for i = 1, 1000000 do
  if S[(i * 3) % 1000033] then hits = hits + 1 end
end
for i = 1, 500000, 2 do
  local k = (i * 7919) % 500009
  if S[k] then S[k] = nil; count = count - 1 end
end
local walked = 0
for k in pairs(S) do walked = walked + k end
local check = string.format("%d %d %.0f", count, hits, walked)
print(string.format("@@%s|%.6f@@", check, os.clock() - t0))
