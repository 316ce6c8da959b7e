#!/usr/bin/env bash
# A typed command is shown back below it, a new prompt follows, and exit ends the program cleanly.
source "$(dirname "$0")/common.bash"

start_velmo
keys "hello world" Enter
wait_for_line '^   hello world$' "the command shown back"
screen_text | grep -qx '>> hello world' || fail "the typed command is not on its prompt line"
[ "$(last_line)" = ">>" ] || fail "no new prompt below the output (last line: '$(last_line)')"
exit_velmo
echo "PASS [$E2E_NAME]"
