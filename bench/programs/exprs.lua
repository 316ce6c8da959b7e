-- A recursive-descent evaluator of arithmetic texts: each rule a function giving the value and the next position, numbers read digit by digit.
local t0 = os.clock()
local pexpr
local function pfactor(s, i)
  local c = s:sub(i, i)
  local v, j
  if c == "(" then
    v, j = pexpr(s, i + 1)
    j = j + 1
  elseif c == "-" then
    v, j = pfactor(s, i + 1)
    v = -v
  else
    v = 0.0; j = i
    while j <= #s and s:sub(j, j) >= "0" and s:sub(j, j) <= "9" do
      v = v * 10 + tonumber(s:sub(j, j))
      j = j + 1
    end
  end
  return v, j
end
local function pterm(s, i)
  local v, j = pfactor(s, i)
  while j <= #s and (s:sub(j, j) == "*" or s:sub(j, j) == "/") do
    local op = s:sub(j, j)
    local w
    w, j = pfactor(s, j + 1)
    if op == "*" then v = v * w else v = v / w end
  end
  return v, j
end
pexpr = function(s, i)
  local v, j = pterm(s, i)
  while j <= #s and (s:sub(j, j) == "+" or s:sub(j, j) == "-") do
    local op = s:sub(j, j)
    local w
    w, j = pterm(s, j + 1)
    if op == "+" then v = v + w else v = v - w end
  end
  return v, j
end
local gseed = 5
local function gen(depth)
  gseed = (gseed * 16807) % 2147483647
  local r = gseed % 10
  if depth == 0 or r < 3 then
    return string.format("%d", 1 + gseed % 97)
  elseif r < 4 then
    return "-" .. gen(depth - 1)
  elseif r < 6 then
    return "(" .. gen(depth - 1) .. ")"
  else
    local ops = "+-*/"
    local k = 1 + (gseed // 10) % 4
    local a = gen(depth - 1)
    return a .. ops:sub(k, k) .. gen(depth - 1)
  end
end
local texts = {}
local chars = 0
for k = 1, 300 do
  local t = gen(6)
  texts[#texts + 1] = t
  chars = chars + #t
end
local total, ends = 0, 0
for round = 1, 200 do
  for k = 1, #texts do
    local v, j = pexpr(texts[k], 1)
    if math.abs(v) < 1e6 then total = total + v end
    ends = ends + j
  end
end
local check = string.format("%d %d %.6f", chars, ends, total)
print(string.format("@@%s|%.6f@@", check, os.clock() - t0))
