-- A trie of 50,000 generated words over 16 letters, its children in one table under
-- node * 16 + letter and the words through each node in another; then 20,000 prefixes counted.
local t0 = os.clock()
local child, passes = {}, {}
local nodes, seed = 1, 2024
for w = 1, 50000 do
  seed = (seed * 69069 + 1) % 4294967296
  local len = 3 + seed % 6
  local node = 1
  for j = 1, len do
    seed = (seed * 69069 + 1) % 4294967296
    local key = node * 16 + (seed // 65536) % 16
    local nxt = child[key]
    if not nxt then
      nodes = nodes + 1
      nxt = nodes
      child[key] = nxt
    end
    passes[nxt] = (passes[nxt] or 0) + 1
    node = nxt
  end
end
local total, missed = 0, 0
for q = 1, 20000 do
  seed = (seed * 69069 + 1) % 4294967296
  local len = 1 + seed % 4
  local node = 1
  for j = 1, len do
    seed = (seed * 69069 + 1) % 4294967296
    node = child[node * 16 + (seed // 65536) % 16]
    if not node then break end
  end
  if node then total = total + passes[node] else missed = missed + 1 end
end
local check = string.format("%d %d %d", nodes, total, missed)
print(string.format("@@%s|%.6f@@", check, os.clock() - t0))
