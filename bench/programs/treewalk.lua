-- A binary search tree of objects built by recursion, walked by recursion (sums by depth, leaves, height) and searched by a loop down its links.
local t0 = os.clock()
local function build(lo, hi)
  if lo > hi then return nil end
  local mid = (lo + hi) // 2
  local t = {key = mid * 3 % 1000, left = nil, right = nil}
  t.left = build(lo, mid - 1)
  t.right = build(mid + 1, hi)
  return t
end
local function walk(t, depth)
  if t == nil then return 0, 0, 0 end
  local a, la, ha = walk(t.left, depth + 1)
  local b, lb, hb = walk(t.right, depth + 1)
  local s = a + b + t.key * depth
  local leaves = la + lb
  if la + lb == 0 then leaves = 1 end
  return s, leaves, 1 + math.max(ha, hb)
end
local tree = build(1, 4095)
local total, leaves, height = 0, 0, 0
for round = 1, 100 do
  local s
  s, leaves, height = walk(tree, round)
  total = total + s
end
local found, steps = 0, 0
for q = 1, 100000 do
  local want = (q * 7) % 4096
  local t, lo, hi = tree, 1, 4095
  while t ~= nil do
    steps = steps + 1
    local mid = (lo + hi) // 2
    if mid == want then
      found = found + t.key
      break
    elseif want < mid then
      t = t.left; hi = mid - 1
    else
      t = t.right; lo = mid + 1
    end
  end
end
local check = string.format("%.0f %d %d %d %d", total, leaves, height, found, steps)
print(string.format("@@%s|%.6f@@", check, os.clock() - t0))
