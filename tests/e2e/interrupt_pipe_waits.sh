#!/usr/bin/env bash
# Ctrl-C while velmo waits on a pipe. A readline waiting for the rest of a line (the writer sent
# "hel" and waits) takes nothing: the variable keeps its value and the next read gets the whole
# line. An fprintf of a megabyte into a pipe whose reader reads nothing stops at once, after the
# part the pipe took.
source "$(dirname "$0")/common.bash"

half="$E2E_DIR/half" slow="$E2E_DIR/slow"
mkfifo "$half" "$slow"
(
  exec 3>"$half"
  printf 'hel' >&3
  while [ ! -e "$E2E_DIR/go" ]; do sleep 0.1; done
  printf 'lo world\n' >&3
  while [ ! -e "$E2E_DIR/done" ]; do sleep 0.1; done
) &
writer=$!
(
  exec 3<"$slow"
  while [ ! -e "$E2E_DIR/go-read" ]; do sleep 0.1; done
  cat <&3 >"$E2E_DIR/slow.out"
) &
reader=$!
trap 'kill "$writer" "$reader" 2>/dev/null; e2e_cleanup' EXIT  # a failed run leaves no process waiting

start_velmo
pid=$(velmo_pid)
# Whether the kernel holds velmo in a wait of the kind named.
waits_in() { case $(cat /proc/"$pid"/wchan 2>/dev/null) in *$1*) return 0 ;; esac; return 1; }
await_wait() {
  for ((i = 0; i < E2E_TIMEOUT * 10; i++)); do
    waits_in "$1" && return 0
    sleep 0.1
  done
  fail "velmo did not come to wait ($2)"
}

keys "ph_s = \"old\"; ph_f = fopen(\"$half\")\\;" Enter
keys 'ph_s = ph_f.readline()' Enter
await_wait pipe_read "for the rest of the line"
keys C-c
wait_for_count '^>> ?$' 1 "the prompt after Ctrl-C in the readline"
touch "$E2E_DIR/go"
keys 'ph_s' Enter
wait_for_line '^ +old$' "the variable keeping its value"
keys 'ph_t = ph_f.readline()' Enter
wait_for_line '^ +hello world$' "the next read getting the whole line"
touch "$E2E_DIR/done"

keys "pw_p = fopen(\"$slow\", \"w\"); fprintf(pw_p, \"%s\\n\", 1000000 * \"x\")" Enter
await_wait poll "for the pipe's reader"
keys C-c
wait_for_count '^>> ?$' 1 "the prompt after Ctrl-C in the fprintf"
keys 'close(pw_p); pw_done = 7700' Enter
wait_for_line '^ +7700$' "the command after the stopped write"
touch "$E2E_DIR/go-read"
wait "$reader"
size=$(stat -c %s "$E2E_DIR/slow.out")
[ "$size" -gt 0 ] && [ "$size" -lt 1000001 ] && [ $((size % 4096)) = 0 ] ||
  fail "the reader got $size bytes, not the whole pieces the pipe took"
exit_velmo
echo "PASS [$E2E_NAME]"
