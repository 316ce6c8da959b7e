#!/usr/bin/env bash
# Writes the system refuses, in the program itself: under a file-size limit set in its shell, a
# write past it fails at its call with the system's reason, the session goes on and another file
# keeps its line; a file whose buffer cannot be written out as the program ends is named on the
# terminal and the exit status is 1.
source "$(dirname "$0")/common.bash"

start_pane_running "ulimit -f 8; \"$E2E_BIN\""  # 8 blocks of 512 bytes
wait_for_line '^>> ?$' "the first prompt"
keys 'rk = fopen("kept.txt", "w"); writeline(rk, "kept line"); rb = fopen("big.txt", "w"); fprintf(rb, "%s", 10000 * "b")' Enter
wait_for_wrapped "file 'big\\.txt' writing failed: File too large" "the refusal of the file-size limit at its call"
keys 'rb_after = 6 * 7' Enter
wait_for_line '^ +42$' "the session going on after the refusal"
keys 'rf = fopen("/dev/full", "w+"); writeline(rf, "lost")' Enter
wait_for_line '^ +5$' "the line held in the buffer"
keys "exit" Enter
wait_for_line '^VELMO_STATUS=' "the program to end"
screen_text | grep -qF "velmo: file '/dev/full' writing failed: No space left on device" ||
  fail "the file whose buffer was refused at exit is not named"
screen_text | grep -qx 'VELMO_STATUS=1' || fail "the exit status does not say a file was lost"
screen_text | grep -qx 'TTY_RESTORED' || fail "terminal modes were not restored"
[ "$(cat "$E2E_DIR/kept.txt")" = "kept line" ] || fail "kept.txt holds '$(head -c 80 "$E2E_DIR/kept.txt")'"
[ "$(stat -c %s "$E2E_DIR/big.txt")" = 4096 ] || fail "big.txt holds $(stat -c %s "$E2E_DIR/big.txt") bytes, not the 4096 the limit lets in"
echo "PASS [$E2E_NAME]"
