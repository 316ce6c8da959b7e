#!/usr/bin/env bash
# Typed code shows its colours: an "if" stays in the error colour (bold red) until its "end"
# is typed, then both take the block colour; an error line starts in bold red.
source "$(dirname "$0")/common.bash"

coloured() { e2e_tmux capture-pane -p -e -t velmo; }

start_velmo
keys "if 1 > 2, cy = 1,"
wait_for_line '^>> if 1 > 2, cy = 1,$' "the typed line"
coloured | grep -q $'\e\[1m\e\[31mif' || fail "an unmatched if is not in bold red"
coloured | grep -q $'\e\[1m\e\[34m1' || fail "a number is not in its colour (bold blue)"
keys " end"
wait_for_line '^>> if 1 > 2, cy = 1, end$' "the end typed"
coloured | grep -q $'\e\[35mif' || fail "a matched if is not in the block colour (magenta)"
coloured | grep -q $'\e\[35mend' || fail "its end is not in the block colour (magenta)"
keys Enter
wait_for_count '^>> ?$' 1 "the prompt after the if block"
keys "no_such_cy" Enter
wait_for_line '^   Error' "the error line"
coloured | grep -q $'\e\[1m\e\[31m   Error' || fail "the error prefix is not bold red"
exit_velmo
echo "PASS [$E2E_NAME]"
