#!/usr/bin/env bash
# In an 80-column window a line longer than the window wraps onto the rows below it, printed
# or typed, and an abandoned command stays above the new prompt.
source "$(dirname "$0")/common.bash"

on_screen() { screen_text | grep -qxF -- "$1"; }
digits=0123456789
d80=$(printf "$digits%.0s" 1 2 3 4 5 6 7 8)

start_velmo
# 200 characters after three blanks: two full rows and 43 characters on a third.
keys '"0123456789" * 20' Enter
wait_for_line "^   ${d80:0:77}\$" "the first row of the long string"
on_screen "${d80:77:3}${d80:0:77}" || fail "the second row does not go on where the first stopped"
on_screen "${d80:77:3}${d80:0:40}" || fail "the third row does not end the string"
# A typed command past the width: every term stays on screen, and the cursor follows.
sum="ll_x = 1"
for i in $(seq 2 30); do sum="$sum + $i"; done
keys "$sum"
wait_for_line '\+ 30$' "the end of the typed command on the second row"
on_screen ">> ${sum:0:77}" || fail "the typed command's first row is not its start"
on_screen "${sum:77}" || fail "the rest of the typed command is not on the row below"
# Edited past the first row: the last term becomes 300.
keys Left Left "30"
wait_for_line '\+ 3030$' "the edit on the second row"
keys BSpace BSpace Enter
wait_for_line '^    465$' "the sum of the typed command"
# Ctrl-A: the abandoned command stays where it was typed, above the next prompt and its output.
keys "ee = 1" C-a "7 * 6" Enter
wait_for_line '^    42$' "the product after Ctrl-A"
wait_for_last_line '>>' "the prompt after the product"
screen_text | grep -v '^$' | tail -n 4 >"$E2E_DIR/tail"
printf '%s\n' ">> ee = 1" ">> 7 * 6" "    42" ">>" | cmp -s - "$E2E_DIR/tail" ||
  fail "the abandoned line is not above the new prompt: $(cat "$E2E_DIR/tail")"
keys clear Enter
wait_for_count '^>>' 1 "one prompt after clear"
on_screen ">> ee = 1" && fail "clear drew the abandoned command again"
exit_velmo
echo "PASS [$E2E_NAME]"
