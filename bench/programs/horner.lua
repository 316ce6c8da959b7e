-- A polynomial of degree 12 from a table of coefficients, evaluated at 600,000 points by Horner's rule.
local t0 = os.clock()
local c = {3, -2, 0.5, 1, -0.25, 2, -1, 0.125, 4, -3, 1.5, -0.5, 1}
local total = 0
for k = 1, 600000 do
  local x = -1 + k / 300000
  local p = 0
  for i = 1, #c do
    p = p * x + c[i]
  end
  total = total + p
end
local check = string.format("%.8f", total)
print(string.format("@@%s|%.6f@@", check, os.clock() - t0))
