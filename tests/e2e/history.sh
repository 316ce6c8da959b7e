#!/usr/bin/env bash
# Up and Down recall earlier commands at the real terminal; the recalled command runs again.
source "$(dirname "$0")/common.bash"

start_velmo
# Each command names something not defined: running it gives one error line.
keys "first" Enter
wait_for_count '^   Error' 1 "the error line of first"
keys "second" Enter
wait_for_count '^   Error' 2 "the error line of second"
keys Up
wait_for_count '^>> second$' 2 "Up to recall second"
keys Up
wait_for_count '^>> first$' 2 "a second Up to recall first"
wait_for_count '^>> second$' 1 "first to take the place of second on the prompt"
keys Down
wait_for_count '^>> second$' 2 "Down to bring second back"
keys Enter
wait_for_count '^   Error' 3 "the recalled command run again"
wait_for_count '^>> second$' 2 "the recalled command kept on its line"
[ "$(last_line)" = ">>" ] || fail "no new prompt after the recalled command"
exit_velmo
echo "PASS [$E2E_NAME]"
