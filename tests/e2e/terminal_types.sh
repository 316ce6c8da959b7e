#!/usr/bin/env bash
# velmo starts on any terminal, as a shell does: with TERM unset or naming a terminal nobody
# described it falls back to a description that works and says so once; on a dumb terminal
# (TERM=dumb) it writes plain lines, each once, the terminal echoing what is typed; with its
# output redirected to a file it draws on the controlling terminal, and the file gets none of
# the drawing; with no terminal at all it says why it cannot start.
source "$(dirname "$0")/common.bash"

# A fallback: the notice once, then a session that computes and ends as usual.
for case in "env -u TERM|terminal type not set \\(TERM\\); using 'vt100'" \
            "env TERM=no-such-terminal-e2e|terminal type 'no-such-terminal-e2e' is not known here; using 'vt100'"; do
  start_pane_running "${case%%|*} \"$E2E_BIN\""
  wait_for_line '^>> ?$' "the first prompt (${case%%|*})"
  keys 'tt_x = 6 * 7' Enter
  wait_for_line '^ +42$' "a command's result (${case%%|*})"
  [ "$(screen_text | grep -Ec -- "^ +${case#*|}$")" = 1 ] || fail "${case%%|*}: the notice is not there once"
  exit_velmo
  e2e_stop_tmux
done

# A dumb terminal: plain lines in order; an arrow key's bytes, echoed by the terminal, are no part
# of the command; Ctrl-C in a loop and at a half-typed prompt gives a new prompt on a line of its own.
start_pane_running "env TERM=dumb \"$E2E_BIN\""
wait_for_line '^>> ?$' "the first prompt on a dumb terminal"
keys '1+' Left '5' Enter
wait_for_line '^    6$' "1+5 on a dumb terminal"
keys 'for tt_i = 1:1e12, end' Enter
sleep 0.3
keys C-c
wait_for_count '^>> ?$' 1 "the prompt after Ctrl-C in a loop"
keys 'abc'
wait_for_line '^>> abc$' "the echo of a half-typed line"
keys C-c
wait_for_line '^>> abc\^C$' "Ctrl-C at a half-typed line"
wait_for_last_line '>>' "the prompt after Ctrl-C at a half-typed line"
keys '3 * 3' Enter
wait_for_line '^    9$' "a command after Ctrl-C"
screen_text | grep -q $'\033' && fail "dumb terminal: an escape byte was drawn"
# The lines as a shell on the same terminal would leave them: the command and its echo, the
# result below, each prompt at the start of a line (the pane's text loses trailing blanks).
got=$(screen_text | grep -v '^$' | grep -v 'configuration file')
want=$'>> 1+^[[D5\n    6\n>> for tt_i = 1:1e12, end\n^C\n>> abc^C\n>> 3 * 3\n    9\n>>'
[ "$got" = "$want" ] || fail "dumb terminal: the lines are not in order: $(printf '%q' "$got")"
keys 'exit' Enter
wait_for_line '^VELMO_STATUS=0$' "the end of the session on a dumb terminal"
screen_text | grep -qx 'TTY_RESTORED' || fail "dumb terminal: the terminal modes changed"
e2e_stop_tmux

# Output redirected: the console on the terminal, nothing of it in the file.
start_pane_running "\"$E2E_BIN\" > out.txt"
wait_for_line '^>> ?$' "the first prompt with output redirected"
keys 'tt_y = 6 * 7' Enter
wait_for_line '^ +42$' "a result with output redirected"
exit_velmo
grep -q $'\033' "$E2E_DIR/out.txt" && fail "the redirected output holds the console's drawing"
e2e_stop_tmux

# No terminal at all: the reason on standard error, status 1.
command -v setsid >/dev/null || fail "setsid is not installed"
(cd "$E2E_DIR" && HOME="$E2E_DIR/home" setsid -w "$E2E_BIN" >notty.out 2>notty.err </dev/null)
status=$?
[ "$status" = 1 ] || fail "without a terminal: status $status"
grep -q "standard output is not a terminal and the controlling terminal (/dev/tty) cannot be opened: " \
  "$E2E_DIR/notty.err" || fail "without a terminal: no reason given ($(cat "$E2E_DIR/notty.err"))"
echo "PASS [$E2E_NAME]"
