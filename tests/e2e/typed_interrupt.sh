#!/usr/bin/env bash
# Ctrl-C on a typed line: in a running loop it stops the rest of the line too; while a line is
# still being typed it stops nothing, and the typed text stays where it was, above what follows.
source "$(dirname "$0")/common.bash"

start_velmo
keys 'ee_b = -1; ee_z = 0' Enter
keys 'ee_mark = 4242, for ee_k = 1:1e13, ee_z = ee_k; end; ee_b = 7' Enter
wait_for_line '^ +4242$' "the statement before the loop"
keys C-c
keys 'ee_seen = ee_b * 1000' Enter
wait_for_line '^ +-1000$' "the statement after the stopped loop left unrun"

keys 'ee_half'
wait_for_line '^>> ee_half$' "the half-typed line"
keys C-c
wait_for_line '^>>$' "the prompt Ctrl-C leaves below the half-typed line"
keys 'ee_next = 2 + 3' Enter
wait_for_line '^ +5$' "the command typed after Ctrl-C at the prompt"
half=$(screen_text | grep -n '^>> ee_half$' | head -1 | cut -d: -f1)
next=$(screen_text | grep -n '^>> ee_next = 2 + 3$' | head -1 | cut -d: -f1)
[ -n "$half" ] || fail "the half-typed line is gone"
[ -n "$next" ] || fail "the next command is not on a prompt line"
[ "$half" -lt "$next" ] || fail "the half-typed line moved below the next command"
exit_velmo
echo "PASS [$E2E_NAME]"
