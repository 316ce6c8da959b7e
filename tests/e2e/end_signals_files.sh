#!/usr/bin/env bash
# A hang-up or a termination ends velmo as exit does: every open file gets what was written to
# it, in whole records. A file written at the prompt, then a hang-up of the terminal itself or a
# SIGHUP or SIGTERM in the middle of a loop of fprintf: each record in the file is whole, the
# numbers run on with none missing, and the status names the signal.
source "$(dirname "$0")/common.bash"

# The file holds "line one" and then only whole records numbered 1, 2, ... with none missing.
check_files() {
  local what=$1
  [ "$(cat "$E2E_DIR/sf_a.txt")" = "line one" ] || fail "$what: sf_a.txt holds '$(head -c 80 "$E2E_DIR/sf_a.txt")'"
  [ -z "$(tail -c 1 "$E2E_DIR/sf_b.txt")" ] || fail "$what: sf_b.txt ends inside a record"
  awk 'NR == 1 { if ($0 != "first") exit 1; next }
       { if ($0 != sprintf("record %09d end", NR - 1)) exit 1 }' "$E2E_DIR/sf_b.txt" ||
    fail "$what: sf_b.txt has a record cut or missing: $(grep -nv '^record [0-9]\{9\} end$' "$E2E_DIR/sf_b.txt" | head -n 3)"
}

open_files() {
  rm -f "$E2E_DIR/sf_a.txt" "$E2E_DIR/sf_b.txt"
  start_velmo
  keys 'sf_a = fopen("sf_a.txt", "w"); writeline(sf_a, "line one"); sf_b = fopen("sf_b.txt", "w")' Enter
  keys 'fprintf(sf_b, "first\n"); sf_n = 6 * 7' Enter
  wait_for_line '^ +42$' "the files opened"
}

# A signal at the prompt with nothing in a loop: the written line is in the file.
for signal in HUP TERM; do
  open_files
  pid=$(velmo_pid)
  [ -n "$pid" ] || fail "no velmo process to send SIG$signal"
  kill -s $signal "$pid"
  wait_for_line 'VELMO_STATUS=' "velmo to end by SIG$signal at the prompt"
  status=$(screen_text | sed -n 's/.*VELMO_STATUS=//p')
  [ "$status" = $((128 + $(kill -l $signal))) ] || fail "SIG$signal at the prompt: exit status $status"
  screen_text | grep -qx 'TTY_RESTORED' || fail "SIG$signal: the terminal modes were not restored"
  [ "$(wc -l <"$E2E_DIR/sf_b.txt")" = 1 ] || fail "SIG$signal at the prompt: sf_b.txt is not the one line written"
  check_files "SIG$signal at the prompt"
  e2e_stop_tmux
done

# A signal while a loop writes records through the file's buffer, which holds thousands of them.
for signal in HUP TERM; do
  open_files
  keys 'for sf_i = 1:100000000, fprintf(sf_b, "record %09d end\n", sf_i); end' Enter
  for ((i = 0; i < E2E_TIMEOUT * 10; i++)); do
    [ "$(stat -c %s "$E2E_DIR/sf_b.txt")" -gt 100000 ] && break
    sleep 0.1
  done
  kill -s $signal "$(velmo_pid)"
  wait_for_line 'VELMO_STATUS=' "velmo to end by SIG$signal in a loop"
  status=$(screen_text | sed -n 's/.*VELMO_STATUS=//p')
  [ "$status" = $((128 + $(kill -l $signal))) ] || fail "SIG$signal in a loop: exit status $status"
  check_files "SIG$signal in a loop"
  e2e_stop_tmux
done

# Whether the process still runs. One that ended but was not waited for counts as ended: with its
# shell gone too it goes to the first process, which in a container need not wait for it, and
# kill -0 would find it there for good.
still_runs() {
  local state
  state=$(sed -n 's/^[0-9]* (.*) \([A-Za-z]\) .*/\1/p' "/proc/$1/stat" 2>/dev/null) || return 1
  [ -n "$state" ] && [ "$state" != Z ] && [ "$state" != X ]
}

# The terminal hangs up (its window closes) while velmo waits at the prompt.
open_files
pid=$(velmo_pid)
[ -n "$pid" ] || fail "no velmo process to hang up on"
e2e_stop_tmux
for ((i = 0; i < E2E_TIMEOUT * 10; i++)); do
  still_runs "$pid" || break
  sleep 0.1
done
still_runs "$pid" && fail "velmo still runs after its terminal hung up ($(cut -d' ' -f3 "/proc/$pid/stat" 2>/dev/null))"
check_files "a hang-up of the terminal"
echo "PASS [$E2E_NAME]"
