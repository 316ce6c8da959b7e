-- Longest common subsequence of two strings by dynamic programming over a matrix.
local t0 = os.clock()
local a, b = {}, {}
local seed = 7
local letters = {"a", "c", "g", "t"}
for i = 1, 600 do
  seed = (seed * 16807) % 2147483647
  a[#a + 1] = letters[seed % 4 + 1]
  seed = (seed * 16807) % 2147483647
  b[#b + 1] = letters[seed % 4 + 1]
end
a = table.concat(a); b = table.concat(b)
local n, m = #a, #b
local d = {}
for i = 1, n + 1 do
  d[i] = {}
  for j = 1, m + 1 do d[i][j] = 0 end
end
for i = 1, n do
  for j = 1, m do
    if a:sub(i, i) == b:sub(j, j) then
      d[i + 1][j + 1] = d[i][j] + 1
    elseif d[i][j + 1] >= d[i + 1][j] then
      d[i + 1][j + 1] = d[i][j + 1]
    else
      d[i + 1][j + 1] = d[i + 1][j]
    end
  end
end
local check = string.format("%d", d[n + 1][m + 1])
print(string.format("@@%s|%.6f@@", check, os.clock() - t0))
