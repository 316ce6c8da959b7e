#!/usr/bin/env bash
# Input that ends: with its keys from a pipe, a file or the null device, the program runs what
# it was given and ends as exit ends it, the terminal given back, instead of reading on forever.
# A readline in the middle of the command takes the next line of the input, and the statements
# after it on the command's line run.
source "$(dirname "$0")/common.bash"
# The command writes its answer to a file, since the window goes when the program ends.
answer='ie_f = fopen("answer.txt", "w"); ie_s = readline(); fprintf(ie_f, "%d %s", 1 + 1, ie_s); close(ie_f)'
printf '%s\n' "$answer" "read line" >"$E2E_DIR/keys.txt"

# Runs velmo in the pane with the given redirection and waits for it to end.
run_with_input() {
  local how=$1 redirect=$2
  rm -f "$E2E_DIR/answer.txt"
  e2e_stop_tmux
  start_pane_running "$redirect"
  wait_for_line '^VELMO_STATUS=' "the program to end when its input from $how ended"
  screen_text | grep -qx 'VELMO_STATUS=0' || fail "$how: exit status is not 0"
  screen_text | grep -qx 'TTY_RESTORED' || fail "$how: terminal modes were not restored"
}

run_with_input "a pipe" "cat keys.txt | \"$E2E_BIN\""
[ "$(cat "$E2E_DIR/answer.txt" 2>/dev/null)" = "2 read line" ] || fail "the piped command did not run ('$(cat "$E2E_DIR/answer.txt" 2>/dev/null)')"
run_with_input "a file" "\"$E2E_BIN\" <keys.txt"
[ "$(cat "$E2E_DIR/answer.txt" 2>/dev/null)" = "2 read line" ] || fail "the command from a file did not run ('$(cat "$E2E_DIR/answer.txt" 2>/dev/null)')"
run_with_input "the null device" "\"$E2E_BIN\" </dev/null"
echo "PASS [$E2E_NAME]"
