-- Hofstadter's female and male sequences: two functions that call each other.
local t0 = os.clock()
local hf, hm
function hf(n)
  if n == 0 then return 1 else return n - hm(hf(n - 1)) end
end
function hm(n)
  if n == 0 then return 0 else return n - hf(hm(n - 1)) end
end
local s = 0
for n = 0, 66 do
  s = s + hf(n) * 3 + hm(n)
end
local check = string.format("%d", s)
print(string.format("@@%s|%.6f@@", check, os.clock() - t0))
