#!/usr/bin/env bash
# Ctrl-C inside a loop of reads or writes, pressed several times so that it lands inside the
# calls: a readline it stops takes nothing of its line (the next read gets a whole line), and an
# fprintf it stops writes its whole record or none of it.
source "$(dirname "$0")/common.bash"

# Lines far longer than the stream's read-ahead, so that a read is long and polls inside.
filler=$(head -c 20000 /dev/zero | tr '\0' x)
for k in $(seq 1 100); do printf 'L%09d:%sE\n' "$k" "$filler"; done >"$E2E_DIR/lines.txt"
start_velmo
keys "rw_f = fopen(\"$E2E_DIR/lines.txt\"); rw_l = \"\"\\;" Enter
keys 'rw_whole = s -> length(s) == 20012 && s[1] == "L" && s[20012] == "E"\;' Enter
for round in 1 2 3 4 5; do
  keys "rw_mark = 7100 + $round, while 1, rw_l = rw_f.readline(); if rw_f.eof, rw_f.rewind(); end; end" Enter
  wait_for_line "^ +710$round\$" "the readline loop of round $round"
  keys C-c
  wait_for_count '^>> ?$' 1 "the prompt after Ctrl-C in round $round"
  keys "if rw_f.eof, rw_f.rewind(); end; rw_n = rw_f.readline(); rw_ok = 7200 + $round * (rw_whole(rw_n) && (rw_l == \"\" || rw_whole(rw_l)))" Enter
  wait_for_count '^ +720[0-9]$' 1 "the check of round $round"
  screen_text | grep -Eqx " +$((7200 + round))" || fail "round $round: a read was cut (a part of a line, or a line past it)"
  keys clear Enter  # the next round's lines find a window of their own
  wait_for_count '^ +720[0-9]$' 0 "the window cleared after round $round"
done

out="$E2E_DIR/records.txt"
keys "rw_pad = 200 * \"p\"; rw_g = fopen(\"$out\", \"w\")\\;" Enter
for round in 1 2 3 4 5; do
  keys "rw_mark = 7300 + $round, for rw_k = 1:1e7, fprintf(rw_g, \"%09d %s %s\\n\", rw_k, rw_pad, rw_pad); end" Enter
  wait_for_line "^ +730$round\$" "the fprintf loop of round $round"
  keys C-c
  wait_for_count '^>> ?$' 1 "the prompt after Ctrl-C in round $round"
  keys "rw_done = 7400 + $round" Enter
  wait_for_line "^ +740$round\$" "the command after round $round"
done
keys 'close(rw_g); rw_closed = 7500' Enter
wait_for_line '^ +7500$' "the records' file closed"
[ -s "$out" ] || fail "no record was written"
[ "$(tail -c 1 "$out" | od -An -c | tr -d ' ')" = '\n' ] || fail "the file ends inside a record"
cut=$(grep -Evc "^[0-9]{9} p{200} p{200}\$" "$out")
[ "$cut" = 0 ] || fail "$cut records were cut"
exit_velmo
echo "PASS [$E2E_NAME]"
