#!/usr/bin/env bash
# The terminal's own Backspace, arrow and Delete keys edit the command line.
source "$(dirname "$0")/common.bash"

start_velmo
keys "helxo" BSpace BSpace "lo" Enter
wait_for_line '^   hello$' "Backspace to erase the last two characters"
keys "wrld" Left Left Left "o" Enter
wait_for_line '^   world$' "Left and insert in the middle"
keys "abXc" Left Left DC Enter
wait_for_line '^   abc$' "Delete under the cursor"
# Ctrl-C while waiting for a key leaves the program running at its prompt.
keys C-c
sleep 0.3
keys "alive" Enter
wait_for_line '^   alive$' "a command after Ctrl-C"
exit_velmo
echo "PASS [$E2E_NAME]"
