#!/usr/bin/env bash
# pause waits for a key, and a resize of the terminal is none: the window is drawn again at its
# new size while pause goes on waiting; the key that comes after ends it.
source "$(dirname "$0")/common.bash"

start_velmo
# A text wider than 80 columns: drawn over two rows now, over one once the window is wider.
keys 'pr_s = 90 * "w", pause(); pr_z = 5' Enter
wait_for_line '^ +w{77}$' "the wide text over two rows, and pause waiting"
e2e_tmux resize-window -t velmo -x 120 -y 30
wait_for_line '^ +w{90}$' "the text drawn again on one row of the wider window"
screen_text | grep -Eq '^ +5$' && fail "the resize ended pause"
keys q
wait_for_line '^ +5$' "the statement after pause, once a key came"
keys 'pr_after = pr_z * 2' Enter
wait_for_line '^ +10$' "the next command"
exit_velmo
echo "PASS [$E2E_NAME]"
