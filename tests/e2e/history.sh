#!/usr/bin/env bash
# Up and Down recall earlier commands at the real terminal; the recalled command runs again.
source "$(dirname "$0")/common.bash"

start_velmo
keys "first" Enter
wait_for_line '^   first$' "first shown back"
keys "second" Enter
wait_for_line '^   second$' "second shown back"
keys Up
wait_for_line '^>> second$' "Up to recall second"
keys Up
wait_for_line '^>> first$' "a second Up to recall first"
keys Down
wait_for_count '^>> second$' 2 "Down to bring second back"
keys Enter
wait_for_count '^   second$' 2 "the recalled command run again"
[ "$(last_line)" = ">>" ] || fail "no new prompt after the recalled command"
exit_velmo
echo "PASS [$E2E_NAME]"
