#!/usr/bin/env bash
# A pipe whose reader has gone: velmo's writes into it fail with the file's error (or -1) and the
# session goes on with its variables; a shell command writing into a pipe whose reader has gone
# ends, as it would at a shell.
source "$(dirname "$0")/common.bash"

fifo="$E2E_DIR/fifo"
mkfifo "$fifo"
head -c 20 "$fifo" >"$E2E_DIR/head.out" &
reader=$!
trap 'kill "$reader" 2>/dev/null; e2e_cleanup' EXIT  # a failed run leaves no reader waiting
start_velmo
keys 'bp_keep = 17' Enter
wait_for_line '^ +17$' "the variable made before"
keys "bp_f = fopen(\"$fifo\", \"w\"); for bp_i = 1:100000, fprintf(bp_f, \"%d\\n\", bp_i); end" Enter
wait_for_wrapped "fprintf\\(bp_f.*file '.*fifo' writing failed" "the write error of fprintf, at its call"
wait "$reader"
[ "$(head -c 4 "$E2E_DIR/head.out")" = "$(printf '1\n2\n')" ] || fail "the reader did not get the first lines"
keys 'bp_w = writeline(bp_f, "more") * 1000' Enter
wait_for_line '^ +-1000$' "writeline returning -1"
keys 'bp_n = bp_f.write([1, 2, 3]) + 500' Enter
wait_for_line '^ +500$' "the write method writing no item"
keys 'close(bp_f); bp_after = bp_keep * 100 + (bp_i < 100000)' Enter
wait_for_line '^ +1701$' "the variables after the failed writes, the loop stopped at the first"
keys 'system("while :; do echo bp-line; done | head -n 2"); bp_done = 4242' Enter
wait_for_line '^ +4242$' "the command after the shell loop into a closed pipe"
exit_velmo
echo "PASS [$E2E_NAME]"
