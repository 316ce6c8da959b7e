-- Backtracking over board marks: the queens of an 8 x 8 board placed row by row, the columns and
-- both diagonals taken kept in three tables that a recursive function reads and marks.
local t0 = os.clock()
local cols, up, down = {}, {}, {}
for k = 1, 8 do cols[k] = 0 end
for k = 1, 15 do up[k] = 0; down[k] = 0 end
local function place(r)
  if r > 8 then return 1 end
  local s = 0
  for c = 1, 8 do
    if cols[c] == 0 and up[r + c - 1] == 0 and down[r - c + 8] == 0 then
      cols[c] = 1; up[r + c - 1] = 1; down[r - c + 8] = 1
      s = s + place(r + 1)
      cols[c] = 0; up[r + c - 1] = 0; down[r - c + 8] = 0
    end
  end
  return s
end
local total = 0
for round = 1, 200 do total = total + place(1) end
local check = string.format("%d", total)
print(string.format("@@%s|%.6f@@", check, os.clock() - t0))
