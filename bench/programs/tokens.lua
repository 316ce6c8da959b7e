-- A text of numbers and operators read character by character: digits gathered into numbers, an if / elseif chain per character.
local t0 = os.clock()
local text = ""
for i = 1, 2000 do
  text = text .. string.format("%d", (i * 37) % 1000)
  if i % 3 == 0 then
    text = text .. " + "
  elseif i % 3 == 1 then
    text = text .. "-"
  else
    text = text .. ","
  end
end
local total, numbers, plus, minus = 0, 0, 0, 0
for round = 1, 100 do
  local num, innum = 0, false
  for k = 1, #text do
    local ch = string.sub(text, k, k)
    if ch >= "0" and ch <= "9" then
      num = num * 10 + (string.byte(ch) - 48)
      innum = true
    else
      if innum then
        total = total + num
        numbers = numbers + 1
        num = 0; innum = false
      end
      if ch == "+" then
        plus = plus + 1
      elseif ch == "-" then
        minus = minus + 1
      end
    end
  end
end
local check = string.format("%d %d %d %d", total, numbers, plus, minus)
print(string.format("@@%s|%.6f@@", check, os.clock() - t0))
