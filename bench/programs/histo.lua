-- A histogram of squared uniform numbers: the bin found by floor, counted into a table; the fullest bin after.
local t0 = os.clock()
local nb = 50
local bins = {}
for k = 1, nb do bins[k] = 0 end
local seed = 1
for i = 1, 2000000 do
  seed = (seed * 16807) % 2147483647
  local x = seed / 2147483647
  local k = math.floor(x * x * nb) + 1
  bins[k] = bins[k] + 1
end
local top = 1
for k = 2, nb do
  if bins[k] > bins[top] then
    top = k
  end
end
local check = string.format("%d %d %d %d", top, bins[top], bins[nb], bins[25])
print(string.format("@@%s|%.6f@@", check, os.clock() - t0))
