#!/usr/bin/env bash
# A long script draws no prompt while it runs; Ctrl-C stops the whole script (not only the
# statement it is on), the prompt comes back and the statements that ran have left their work.
# Ctrl-C also stops the wait for a start-up script that is a FIFO no one writes.
source "$(dirname "$0")/common.bash"

# The script's first statement shows a line, so the test knows it runs without waiting a while.
# Its lines take seconds of processor time, so that on a loaded machine the script is still
# running when the test's Ctrl-C comes (one of a second's work could end first there).
{ echo '"script running"'; yes 'ee_z = ee_z + 1; ee_w = sort(rand(1, 300));' | head -n 400000; } >"$E2E_DIR/long.vm"
start_velmo
keys "ee_z = 0; run(\"$E2E_DIR/long.vm\")" Enter
wait_for_line '^ +script running$' "the script's first line"
screen_text | grep -Eqx '>> ?' && fail "a prompt is drawn while the script runs"
keys C-c
wait_for_line '^>> ?$' "the prompt after Ctrl-C"
keys "[ee_z > 0, ee_z < 400000]" Enter
wait_for_line '^ +1 +1$' "the count of the statements that ran"
exit_velmo
e2e_stop_tmux

# A start-up script that is a FIFO no one writes: the open waits for a writer until Ctrl-C, and
# the session then starts without it.
mkfifo "$E2E_DIR/home/.velmorc"
start_pane_running "\"$E2E_BIN\""
waits_for_writer() { [ "$(cat "/proc/$(velmo_pid)/wchan" 2>/dev/null)" = wait_for_partner ]; }
for ((i = 0; i < E2E_TIMEOUT * 10; i++)); do
  waits_for_writer && break
  sleep 0.1
done
waits_for_writer || fail "the open of the start-up script did not wait for a writer"
keys C-c
wait_for_line '^>> ?$' "the prompt after Ctrl-C stopped the wait for the start-up script"
keys "ee_y = 6 * 7" Enter
wait_for_line '^ +42$' "a command of the session started without its start-up script"
exit_velmo
echo "PASS [$E2E_NAME]"
