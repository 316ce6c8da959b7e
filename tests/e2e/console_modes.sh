#!/usr/bin/env bash
# Every console mode through every kind of event: a run-time error, a parse error, Ctrl-C in a
# loop, a pasted command of 100,000 characters and the display of a million numbers. After each
# the console answers at its prompt and a variable set before still holds its value.
source "$(dirname "$0")/common.bash"
# A million numbers take a while to show on a loaded machine.
E2E_TIMEOUT=${E2E_TIMEOUT_LONG:-60}

# The pasted command: the sum of 50,000 ones, 100,000 characters and more on one line.
ones=$(printf '1,%.0s' $(seq 49999))
printf 'cm_sum = sum([%s1])' "$ones" >"$E2E_DIR/paste.txt"

paste_file() {
  e2e_tmux load-buffer "$1"
  e2e_tmux paste-buffer -t velmo
}

# Waits until no line of the window shows a prompt: screen mode has taken the window.
wait_for_blank_window() {
  local i
  for ((i = 0; i < E2E_TIMEOUT * 10; i++)); do
    screen_text | grep -q '^>>' || return 0
    sleep 0.1
  done
  fail "timed out waiting for screen mode to take the window"
}

# The console answers, and what was set before the event is still there.
answers() {
  local what=$1
  keys "clear" Enter
  wait_for_count '^>>' 1 "the cleared window after $what"
  keys "1 + 1" Enter
  wait_for_line '^ +2$' "1 + 1 after $what"
  keys "cm_keep" Enter
  wait_for_line '^ +7321$' "the variable kept after $what"
}

# In screen mode the event comes after screen_init on the same line; one that ends without an
# error or Ctrl-C leaves screen mode itself, as a script would.
event() {
  local mode=$1 kind=$2 pre="" post=""
  if [ "$mode" = screen ]; then
    pre="screen_init(); "
    post=", screen_end()"
  fi
  case $kind in
    runtime)
      keys -- "${pre}[1,2]*[3,4]" Enter
      [ "$mode" = screen ] || wait_for_line "sizes don't match" "the run-time error"
      ;;
    parse)
      keys -- "${pre}1 + )" Enter
      [ "$mode" = screen ] || wait_for_line "token '\)' cannot be processed" "the parse error"
      ;;
    interrupt)
      if [ "$mode" = screen ]; then
        keys -- "${pre}while 1, end" Enter
        wait_for_blank_window
      else
        keys -- "cm_mark = 4242, while 1, end" Enter
        wait_for_line '^ +4242$' "the loop's first statement"
      fi
      keys C-c
      ;;
    paste)
      if [ "$mode" = screen ]; then
        keys -- "$pre"
        paste_file "$E2E_DIR/paste.txt"
        keys -- "$post" Enter
      else
        paste_file "$E2E_DIR/paste.txt"
        keys Enter
      fi
      keys "cm_sum" Enter
      wait_for_line '^ +50000$' "the sum of the pasted command"
      ;;
    display)
      keys -- "${pre}cm_m = ones(1000, 1000), 4343${post}" Enter
      [ "$mode" = screen ] || wait_for_line '^ +4343$' "the line after the matrix"
      ;;
  esac
}

for mode in shell worksheet screen; do
  start_velmo
  [ "$mode" = worksheet ] && keys "chmode" Enter
  keys "cm_keep = 7321" Enter
  wait_for_line '^ +7321$' "the variable set in $mode mode"
  for kind in runtime parse interrupt paste display; do
    event "$mode" "$kind"
    answers "$mode mode: $kind"
  done
  exit_velmo
  e2e_stop_tmux
done
echo "PASS [$E2E_NAME]"
