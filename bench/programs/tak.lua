-- Takeuchi's function: recursion with three arguments.
local t0 = os.clock()
local function tak(x, y, z)
  if y < x then
    return tak(tak(x - 1, y, z), tak(y - 1, z, x), tak(z - 1, x, y))
  else
    return z
  end
end
local check = string.format("%d", tak(26, 16, 8))
print(string.format("@@%s|%.6f@@", check, os.clock() - t0))
