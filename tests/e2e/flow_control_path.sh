#!/usr/bin/env bash
# Started by name along PATH from another directory, the program takes the directory holding it
# as the run-time directory (help pages are found); Ctrl-S reaches the editor and submits the
# command again, not the terminal's flow control, which freezes the screen; the terminal's modes
# come back at the end.
source "$(dirname "$0")/common.bash"

start_pane_running "PATH=\"$(dirname "$E2E_BIN"):\$PATH\" $(basename "$E2E_BIN")"
wait_for_line '^>> ?$' "the first prompt"
keys -l "help_file_path == \"$(dirname "$E2E_BIN")/share/\""
keys Enter
wait_for_line '^    1 *$' "the help directory beside the program"
keys -l "fc_n = 1"
keys Enter
wait_for_count '^    1 *$' 2 "the first run of the command"
keys -l "fc_n = fc_n + 1"
keys C-s
keys -l "fc_n * 10"
keys Enter
wait_for_line '^    20 *$' "the command typed after Ctrl-S"
exit_velmo
echo "PASS [$E2E_NAME]"
