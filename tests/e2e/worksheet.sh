#!/usr/bin/env bash
# In worksheet mode Up walks onto an earlier command; edited and entered, it runs again in
# place of its old output and the cursor goes on to the next command.
source "$(dirname "$0")/common.bash"

start_velmo
keys "wa = 10" Enter
wait_for_line '^ +10$' "the output of the first command"
keys "wb = 2" Enter
wait_for_line '^ +2$' "the output of the second command"
keys "chmode" Enter
wait_for_line '^>> chmode$' "chmode"
# Up over chmode, the output of wb, wb and the output of wa, onto wa.
keys Up Up Up Up Up
wait_for_cursor_on '>> wa = 10' "the first command"
keys BSpace BSpace "77" Enter
wait_for_line '^>> wa = 77$' "the edited command"
wait_for_line '^ +77$' "its new output"
screen_text | grep -Eq '^ +10$' && fail "the old output is still there"
[ "$(screen_text | grep -c '^>> wb = 2$')" -eq 1 ] || fail "the next command is not kept once"
# The cursor is on the next command: Enter runs it again, its output replaced in place.
keys Enter
wait_for_cursor_on '>> chmode' "the command after the one run again"
[ "$(screen_text | grep -Ec '^ +2$')" -eq 1 ] || fail "the next command's output is not replaced in place"
screen_text | grep -n '' | grep -Eq '^[0-9]+:>> wa = 77$' || fail "the sheet lost its first command"
# Down over chmode onto the empty prompt at the bottom of the sheet.
keys Down Down
wait_for_cursor_on '>>' "the empty prompt at the bottom of the sheet"
exit_velmo
echo "PASS [$E2E_NAME]"
