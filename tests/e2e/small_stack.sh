#!/usr/bin/env bash
# Under a small stack limit the console starts, and recursion, values and commands nested past
# what the stack holds are refused with their errors; a shell command run at the deepest level
# of a recursion shows its output; the session goes on and ends cleanly.
source "$(dirname "$0")/common.bash"

# A command of 300 nested brackets: read and run on a stack of 1 MiB, refused on one of 256 KiB.
# The checked build's frames are several times larger, so it refuses them on both.
deep_brackets="sb_x = $(printf '(%.0s' {1..300})7$(printf ')%.0s' {1..300})"
sanitized=0
ldd "$E2E_BIN" 2>/dev/null | grep -q libasan && sanitized=1

for kib in 1024 256; do
  start_pane_running "ulimit -s $kib && \"$E2E_BIN\""
  wait_for_line '^>> ?$' "the first prompt at a stack of $kib KiB"
  # Recursion in doubles, recursion making a list at each level, a value nested too deeply.
  keys -l "sb_f = function (n) -> y, y = n; if n > 0, y = 1 + this(n - 1); end; end; sb_f(3000)"
  keys Enter
  wait_for_count '^   Error: recursion depth is too deep$' 1 "the refused recursion in doubles"
  keys -l "sb_g = function (n) -> y, y = {n}; if n > 0, y = {1, this(n - 1)}; end; end; sb_g(3000)"
  keys Enter
  wait_for_count '^   Error: recursion depth is too deep$' 2 "the refused recursion making lists"
  keys -l "sb_w = (0, 0); for k = 1:20000, sb_w = (sb_w, k); end; hashcode(sb_w)"
  keys Enter
  wait_for_line '^   Error: value nested too deeply$' "the refused walk into a deep value"
  keys -l "$deep_brackets"
  keys Enter
  if [ "$kib" = 1024 ] && [ "$sanitized" = 0 ]; then
    wait_for_line '^    7$' "the nested brackets' value"
  else
    wait_for_line 'expression nested too deeply$' "the refused nested brackets"
  fi
  # A shell command at the deepest level a recursion reaches: it and the console showing its
  # output run in what the floor leaves.
  for line in "sb_s = function (n) -> y" "y = n\;" "try" "y = this(n + 1)\;" "catch anything" \
      "system \"echo sb-deep-$kib\"" "end" "end" "sb_d = sb_s(1)\;"; do
    keys -l "$line"
    keys Enter
  done
  wait_for_line "^sb-deep-$kib$" "the shell command's output at the deepest level"
  keys -l "[sb_f(20), 1 + 1]"
  keys Enter
  wait_for_line '^    20 +2$' "a command after the refusals"
  exit_velmo
  e2e_stop_tmux
done
echo "PASS [$E2E_NAME]"
