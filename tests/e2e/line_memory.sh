#!/usr/bin/env bash
# The room a long line needed goes back to the system once the line is read and dropped, as a
# dropped value's room does: after a line of 96 MB is read (every byte in its place across the
# buffer's parts) and its value dropped, the resident size is within 48 MB of what it was before
# (it stayed up by the line buffer's 128 MB). An endless line of /dev/zero stopped by Ctrl-C
# gives its room back too, and the session goes on, as does /dev/zero run as a script; so does
# what a command making matrices of 72 MB over and over kept for them, however it ends. Under a
# limit on the address space, a value filling it is freed without asking for memory.
source "$(dirname "$0")/common.bash"

rss_kb() { awk '/^VmRSS:/ { print $2 }' "/proc/$1/status"; }
# The checked build's allocator holds freed blocks back to catch a use after freeing: there the
# resident size says nothing of ours, and only what the session shows is checked.
sanitized=0
ldd "$E2E_BIN" 2>/dev/null | grep -q libasan && sanitized=1
grew_past() { [ "$sanitized" = 0 ] && [ $(($2 - $1)) -ge $((48 << 10)) ]; }

# 96 MB of "0123456789abcdef" over and over: byte k (from 1) is the pattern's ((k - 1) % 16)th.
(yes 0123456789abcdef | tr -d '\n' | head -c $((96 << 20)); printf '\nnext\n') >"$E2E_DIR/long.txt"
start_velmo
pid=$(velmo_pid)
[ -n "$pid" ] || fail "no velmo process"
before=$(rss_kb "$pid")
vm_start=$(awk '/^VmSize:/ { print $2 }' "/proc/$pid/status")
keys 'lm_f = fopen("long.txt"); lm_l = lm_f.readline(); lm_n = length(lm_l)' Enter
wait_for_line "^ +$((96 << 20))\$" "the long line's length"
keys 'printf("%d %d %d\n", lm_l[1:4] == "0123", lm_l[67108863:67108866] == "ef01", lm_l[100663293:100663296] == "cdef")' Enter
wait_for_line '^ +1 1 1$' "the bytes around the parts' boundary in place"
keys 'lm_l = 0; lm_f.readline()' Enter
wait_for_line '^ +next$' "the line after the long one"
after=$(rss_kb "$pid")
grew_past "$before" "$after" && fail "resident size grew from $before kB to $after kB"

keys 'lm_z = fopen("/dev/zero"); lm_y = lm_z.readline()' Enter
sleep 0.3
keys C-c
wait_for_last_line '>>' "the prompt after Ctrl-C stopped the read of /dev/zero"
after=$(rss_kb "$pid")
grew_past "$before" "$after" && fail "after /dev/zero: resident size grew from $before kB to $after kB"
keys 'close(lm_z); lm_x = 6 * 7' Enter
wait_for_line '^ +42$' "a command after the stopped read"
# The device as a script: its zero bytes read as empty lines, which hold nothing, and Ctrl-C
# stops it between them.
keys 'run("/dev/zero")' Enter
sleep 0.3
keys C-c
wait_for_last_line '>>' "the prompt after Ctrl-C stopped /dev/zero run as a script"
after=$(rss_kb "$pid")
grew_past "$before" "$after" && fail "after /dev/zero as a script: resident size grew from $before kB to $after kB"

# Matrices of 72 MB made and dropped over and over by one command: what the command kept for
# them goes back as it ends, as an error ends it, and as Ctrl-C stops it (in a loop after them).
# The prompt is drawn once the command's end has given back what it gives.
round=0
for ending in '' '; [1, 2] * [3, 4]' '; while 1, end'; do
  round=$((round + 1))
  keys "for lm_k = 1:3, lm_m = 0; lm_m = abs(ones(1, 9000000 + lm_k)); end; lm_m = 0; printf(\"round %d\\n\", $round)$ending" Enter
  wait_for_line "^ *round $round\$" "the end of the large matrices ($round)"
  case $ending in *while*) keys C-c ;; esac
  wait_for_last_line '>>' "the prompt after the large matrices ($round)"
  after=$(rss_kb "$pid")
  grew_past "$before" "$after" && fail "after the large matrices ($round): resident size grew from $before kB to $after kB"
done
exit_velmo

# What a command keeps for its next large matrix must not turn a request that fits into a
# refusal: under a limit on the address space that a 400 MB text fits but not beside the 240 MB
# a dropped matrix left kept, the text is still made (the kept room goes back first). The checked
# build's allocator reserves far more address space than any such limit.
if [ "$sanitized" = 0 ]; then
  e2e_tmux kill-server >/dev/null 2>&1
  start_pane_running "ulimit -v $((vm_start + (560 << 10))) && \"$E2E_BIN\""
  wait_for_line '^>> ?$' "the first prompt under the address-space limit"
  keys 'lm_m = rand(1, 30000000); lm_m = 0; lm_s = 400000000 * "x"; printf("text %d\n", length(lm_s))' Enter
  wait_for_line '^ *text 400000000$' "the text made beside the matrix's kept room"
  keys 'lm_s = 0' Enter
  exit_velmo

  # Freeing asks for no memory: a list of small sets grown until memory ran out goes whole,
  # without an error, and what it held is counted as taken no more a command or two later (a
  # command's end keeps what it freed for the same command typed again).
  e2e_stop_tmux
  start_pane_running "ulimit -v $((vm_start + (512 << 10))) && \"$E2E_BIN\""
  wait_for_line '^>> ?$' "the first prompt of the session filling its memory"
  keys 'lm_L = newlist(0); while 1, lm_L.append({1}); end' Enter
  wait_for_count 'Attempt to allocate [0-9]+ bytes memory failed' 1 "the list grown until memory ran out"
  keys 'lm_L = 0; lm_n = 6 * 7' Enter
  wait_for_line '^ +42$' "the list dropped"
  for round in 1 2; do
    keys 'mem' Enter
    wait_for_count 'Total memory allocated: [0-9]+ bytes' $round "the memory taken after the list was dropped"
  done
  taken=$(screen_text | sed -n 's/.*Total memory allocated: \([0-9]*\) bytes.*/\1/p' | tail -n 1)
  [ "$taken" -lt $((64 << 20)) ] || fail "$taken bytes are still taken after the list was dropped"
  [ "$(screen_text | grep -c 'Attempt to allocate')" = 1 ] || fail "dropping the list met an allocation error"
  exit_velmo
fi
echo "PASS [$E2E_NAME]"
