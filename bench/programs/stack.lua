-- A table used as a stack: the calls of a doubly recursive count replayed by pushes and pops, many times over.
local t0 = os.clock()
local leaves, pops, deepest = 0, 0, 0
for round = 1, 16 do
  local st = {}
  st[#st + 1] = 22
  while #st > 0 do
    local k = st[#st]
    st[#st] = nil
    pops = pops + 1
    if k < 2 then
      leaves = leaves + k
    else
      st[#st + 1] = k - 1
      st[#st + 1] = k - 2
      if #st > deepest then
        deepest = #st
      end
    end
  end
end
local check = string.format("%d %d %d", leaves, pops, deepest)
print(string.format("@@%s|%.6f@@", check, os.clock() - t0))
