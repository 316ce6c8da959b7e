#!/usr/bin/env bash
# The terminal's own Backspace, arrow and Delete keys edit the command line.
source "$(dirname "$0")/common.bash"

# Waits for the n-th error line (each command here names something not defined, so it runs to
# one) and then checks the completed command line.
command_ran() {
  local n=$1 line=$2 what=$3
  wait_for_count '^   Error' "$n" "the error line after $what"
  screen_text | grep -qx -- ">> $line" || fail "$what: no command line '>> $line'"
}

start_velmo
keys "helxo" BSpace BSpace "lo" Enter
command_ran 1 "hello" "Backspace to erase the last two characters"
keys "wrld" Left Left Left "o" Enter
command_ran 2 "world" "Left and insert in the middle"
keys "abXc" Left Left DC Enter
command_ran 3 "abc" "Delete under the cursor"
# Ctrl-C while waiting for a key leaves the program running at its prompt.
keys "half"
wait_for_line '^>> half$' "the typed text"
keys C-c
wait_for_line '^>>$' "the prompt after Ctrl-C"
keys "alive" Enter
command_ran 4 "alive" "a command after Ctrl-C"
[ "$(last_line)" = ">>" ] || fail "no new prompt after the last command"
exit_velmo
echo "PASS [$E2E_NAME]"
