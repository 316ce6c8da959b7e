#!/usr/bin/env bash
# Ctrl-C inside a loop of reads or writes, pressed several times so that it lands inside the
# calls: a readline it stops takes nothing of its line (the next read gets a whole line), and an
# fprintf it stops writes its whole record or none of it, to a file or into a pipe whose write
# blocks.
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
  # A read at the end of the file gives the empty matrix, so the loop may have stopped holding one.
  keys "if rw_f.eof, rw_f.rewind(); end; rw_n = rw_f.readline(); rw_ok = 7200 + $round * (rw_whole(rw_n) && (length(rw_l) == 0 || rw_whole(rw_l)))" Enter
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

# A named pipe whose reader reads nothing until told: the loop's write blocks once the pipe is
# full, Ctrl-C breaks it off, and what the reader gets at last is whole records.
fifo="$E2E_DIR/slow"
mkfifo "$fifo"
(
  exec 3<"$fifo"
  while [ ! -e "$E2E_DIR/go" ]; do sleep 0.1; done
  cat <&3 >"$E2E_DIR/slow.out"
) &
reader=$!
trap 'kill "$reader" 2>/dev/null; e2e_cleanup' EXIT  # a failed run leaves no reader waiting
keys "rw_p = fopen(\"$fifo\", \"w\"); for rw_k = 1:1e7, fprintf(rw_p, \"%09d %s\\n\", rw_k, rw_pad); end" Enter
pid=$(velmo_pid)
# Where the kernel holds the process: a write into a full pipe waits for room in poll (or, in
# its pipe_write routine, for the rest of a write begun).
blocked() { case $(cat /proc/"$pid"/wchan 2>/dev/null) in *pipe_write* | *poll*) return 0 ;; esac; return 1; }
for ((i = 0; i < E2E_TIMEOUT * 10; i++)); do
  blocked && break
  sleep 0.1
done
blocked || fail "the write into the full pipe did not block"
keys C-c
wait_for_count '^>> ?$' 1 "the prompt after Ctrl-C in the blocked write"
keys 'close(rw_p); rw_closed = 7600' Enter
wait_for_line '^ +7600$' "the pipe closed"
touch "$E2E_DIR/go"
wait "$reader"
[ -s "$E2E_DIR/slow.out" ] || fail "the reader got nothing"
cut=$(grep -Evc "^[0-9]{9} p{200}\$" "$E2E_DIR/slow.out")
[ "$cut" = 0 ] || fail "$cut records through the pipe were cut"
[ "$(tail -c 1 "$E2E_DIR/slow.out" | od -An -c | tr -d ' ')" = '\n' ] || fail "the pipe's text ends inside a record"
exit_velmo
echo "PASS [$E2E_NAME]"
