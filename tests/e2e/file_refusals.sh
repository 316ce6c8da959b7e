#!/usr/bin/env bash
# Writes the system refuses, in the program itself: under a file-size limit set in its shell, a
# write past it fails at its call with the system's reason, the session goes on and another file
# keeps its line; under a limit on open files, the open past it is refused naming the file and
# the reason, and closing a file frees its place; a file whose buffer cannot be written out as the
# program ends is named on the terminal and the exit status is 1.
source "$(dirname "$0")/common.bash"

# 9 blocks: 4608 bytes for a shell counting blocks of 512, 9216 for one counting 1024; either
# way the C library's first write of a 20000-byte text (16384 bytes) meets the limit.
start_pane_running "ulimit -f 9; ulimit -n 24; \"$E2E_BIN\""
wait_for_line '^>> ?$' "the first prompt"
keys 'rk = fopen("kept.txt", "w"); writeline(rk, "kept line"); rb = fopen("big.txt", "w"); fprintf(rb, "%s", 20000 * "b")' Enter
wait_for_wrapped "file 'big\\.txt' writing failed: File too large" "the refusal of the file-size limit at its call"
keys 'rb_after = 6 * 7' Enter
wait_for_line '^ +42$' "the session going on after the refusal"
keys 'rn_h = fopen("h.txt", "w"); rn_fs = newlist(0); for rn_k = 1:40, rn_fs.append(fopen(sprintf("n%d.txt", rn_k), "w")); end' Enter
# The window's rows are joined without the blank a wrap may fall on.
wait_for_wrapped "opening file 'n[0-9]*\\.txt' failed: Too ?many ?open ?files" "the refusal of the open-file limit"
keys 'close(rn_h); rn_g = fopen("again.txt", "w"); writeline(rn_g, "again")' Enter
wait_for_line '^ +6$' "a file opened once those before were dropped"
keys 'close(rn_g); rf = fopen("/dev/full", "w+"); writeline(rf, "lost")' Enter
wait_for_line '^ +5$' "the line held in the buffer"
keys "exit" Enter
wait_for_line '^VELMO_STATUS=' "the program to end"
screen_text | grep -qF "velmo: file '/dev/full' writing failed: No space left on device" ||
  fail "the file whose buffer was refused at exit is not named"
screen_text | grep -qx 'VELMO_STATUS=1' || fail "the exit status does not say a file was lost"
screen_text | grep -qx 'TTY_RESTORED' || fail "terminal modes were not restored"
[ "$(cat "$E2E_DIR/again.txt")" = "again" ] || fail "again.txt holds '$(head -c 80 "$E2E_DIR/again.txt")'"
[ "$(cat "$E2E_DIR/kept.txt")" = "kept line" ] || fail "kept.txt holds '$(head -c 80 "$E2E_DIR/kept.txt")'"
size=$(stat -c %s "$E2E_DIR/big.txt")
[ "$size" = 4608 ] || [ "$size" = 9216 ] || fail "big.txt holds $size bytes, not what the limit lets in"
echo "PASS [$E2E_NAME]"
