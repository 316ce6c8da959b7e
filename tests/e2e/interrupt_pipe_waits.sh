#!/usr/bin/env bash
# Ctrl-C while velmo waits on a pipe. A readline waiting for the rest of a line (the writer sent
# "hel" and waits) takes nothing: the variable keeps its value and the next read gets the whole
# line. A scanf that took a number or a word and waits for the next one (inside the number or in
# the blanks after it) stops too, answering what it took, and the next read starts after it; one
# that waits inside a word answers what it took before the word and gives the word's part back.
# An fprintf of a megabyte into a pipe whose reader reads nothing stops at once, after the part
# the pipe took.
source "$(dirname "$0")/common.bash"

half="$E2E_DIR/half" slow="$E2E_DIR/slow" nums="$E2E_DIR/nums"
mkfifo "$half" "$slow" "$nums"
(
  exec 3>"$half"
  printf 'hel' >&3
  while [ ! -e "$E2E_DIR/go" ]; do sleep 0.1; done
  printf 'lo world\n' >&3
  while [ ! -e "$E2E_DIR/done" ]; do sleep 0.1; done
) &
writer=$!
(
  exec 3>"$nums"
  printf '12' >&3
  while [ ! -e "$E2E_DIR/go-nums" ]; do sleep 0.1; done
  printf ' 34\n56 ' >&3
  while [ ! -e "$E2E_DIR/go-nums2" ]; do sleep 0.1; done
  printf '78\nab ' >&3
  while [ ! -e "$E2E_DIR/go-nums3" ]; do sleep 0.1; done
  printf '90\n11 wo' >&3
  while [ ! -e "$E2E_DIR/go-nums4" ]; do sleep 0.1; done
  printf 'rd\n33 wi' >&3
  while [ ! -e "$E2E_DIR/go-nums5" ]; do sleep 0.1; done
  printf 'de\n' >&3
  while [ ! -e "$E2E_DIR/done" ]; do sleep 0.1; done
) &
numbers=$!
(
  exec 3<"$slow"
  while [ ! -e "$E2E_DIR/go-read" ]; do sleep 0.1; done
  cat <&3 >"$E2E_DIR/slow.out"
) &
reader=$!
trap 'kill "$writer" "$numbers" "$reader" 2>/dev/null; e2e_cleanup' EXIT  # a failed run leaves no process waiting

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

keys "pn_v = 0; pn_f = fopen(\"$nums\")\\;" Enter
keys 'pn_v = pn_f.scanf("%d %d")' Enter
await_wait pipe_read "for the number after 12"
keys C-c
wait_for_count '^>> ?$' 1 "the prompt after Ctrl-C in the scanf"
touch "$E2E_DIR/go-nums"
keys 'pn_w = 7800 + pn_v' Enter
wait_for_line '^ +7812$' "the scanf answering the number it took"
keys 'pn_f.readline()' Enter
wait_for_line '^ +34$' "the next read starting after it"
# The same where the wait falls in the blanks before the second number.
keys 'pn_v = pn_f.scanf("%d %d")' Enter
await_wait pipe_read "for the number after 56"
keys C-c
wait_for_count '^>> ?$' 1 "the prompt after Ctrl-C in the scanf between numbers"
touch "$E2E_DIR/go-nums2"
keys 'pn_w = 7800 + pn_v' Enter
wait_for_line '^ +7856$' "the scanf answering the number before the blanks"
keys 'pn_f.readline()' Enter
wait_for_line '^ +78$' "the next read after the blanks"
keys 'pn_v = pn_f.scanf("%s %d")' Enter
await_wait pipe_read "for the number after a word"
keys C-c
wait_for_count '^>> ?$' 1 "the prompt after Ctrl-C in the scanf after a word"
touch "$E2E_DIR/go-nums3"
keys 'pn_w = "word " + pn_v' Enter
wait_for_line '^ +word ab$' "the scanf answering the word it took"
keys 'pn_f.readline()' Enter
wait_for_line '^ +90$' "the next read after the word"
# A wait inside a word: the number before it is answered, the word's part goes back.
keys 'pn_v = 0; pn_v = pn_f.scanf("%d %s")' Enter
await_wait pipe_read "for the rest of the word"
keys C-c
wait_for_count '^>> ?$' 1 "the prompt after Ctrl-C in the scanf inside a word"
touch "$E2E_DIR/go-nums4"
keys 'pn_w = 7800 + pn_v' Enter
wait_for_line '^ +7811$' "the scanf answering the number before the word"
keys 'pn_f.readline()' Enter
wait_for_line '^ +word$' "the next read getting the whole word"
# The same with a word of a width, read a part at a time.
keys 'pn_v = 0; pn_v = pn_f.scanf("%d %8s")' Enter
await_wait pipe_read "for the rest of the word of a width"
keys C-c
wait_for_count '^>> ?$' 1 "the prompt after Ctrl-C in the scanf inside a word of a width"
touch "$E2E_DIR/go-nums5"
keys 'pn_w = 7800 + pn_v' Enter
wait_for_line '^ +7833$' "the scanf answering the number before the word of a width"
keys 'pn_f.readline()' Enter
wait_for_line '^ +wide$' "the next read getting the whole word of a width"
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
