#!/usr/bin/env bash
# A typed command stays on its prompt line, runs (a name that is not defined gives an error line
# below it), a new prompt follows, and exit ends the program cleanly.
source "$(dirname "$0")/common.bash"

start_velmo
keys "hello" Enter
wait_for_count '^   Error' 1 "the error line of the command"
screen_text | grep -qx '>> hello' || fail "the typed command is not on its prompt line"
[ "$(screen_text | grep -v '^$' | tail -n 2 | head -n 1 | cut -c1-8)" = "   Error" ] ||
  fail "the error line is not right above the new prompt"
[ "$(last_line)" = ">>" ] || fail "no new prompt below the output (last line: '$(last_line)')"
exit_velmo
echo "PASS [$E2E_NAME]"
