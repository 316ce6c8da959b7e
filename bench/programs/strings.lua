-- String building: lines joined from formatted numbers and characters, their lengths and a count of one character.
local t0 = os.clock()
local total, commas = 0, 0
for i = 1, 40000 do
  local line = ""
  for k = 1, 8 do
    line = line .. string.format("%d", i * k) .. ","
  end
  total = total + #line
  if line:sub(1, 1) == "1" then
    commas = commas + 1
  end
end
local word = ""
for i = 1, 20000 do
  local j = i % 2 + 1
  word = word .. ("ab"):sub(j, j)
end
local check = string.format("%d %d %d %s", total, commas, #word, word:sub(1, 6))
print(string.format("@@%s|%.6f@@", check, os.clock() - t0))
