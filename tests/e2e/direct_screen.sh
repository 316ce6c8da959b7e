#!/usr/bin/env bash
# A script takes the terminal over with screen_init, draws a box and text on it, and
# screen_end gives the console back (in worksheet mode) with its lines and prompt.
source "$(dirname "$0")/common.bash"

start_velmo
keys "sq = 41\;" Enter
wait_for_count '^>> ?$' 1 "the prompt after the first command"
keys 'screen_init(); screen_drawbox(2, 10, 4, 20, 4); screen_drawtext(4, 12, "velmo screen")' Enter
wait_for_line 'velmo screen' "the text drawn in screen mode"
# The terminal's line-drawing characters show as the letters of the alternate character set, or
# under a UTF-8 locale as the box-drawing characters curses sends in their place.
screen_text | grep -Eq '^         (lq*k|┌(─)*┐)$' || fail "no box top drawn"
screen_text | grep -Eq '^         (x|│)  velmo screen *(x|│)$' || fail "the text is not inside the box"
screen_text | grep -Eq '^>>' && fail "the console is drawn in screen mode"
e2e_tmux capture-pane -p -e -t velmo | grep -q $'\e\[32mvelmo screen' || fail "the text is not in colour pair 4 (green)"
# Text reaching the window's last cell scrolls nothing, and the cursor stays on that cell.
keys 'screen_drawtext(23, 77, "end"); sq_yx = screen_getyx()' Enter
wait_for_line '^ {77}end$' "the text at the window's last cell"
screen_text | sed -n 5p | grep -Eq '^         (x|│)  velmo screen' || fail "the window scrolled"
# Keys typed now go to the console unseen; screen_end gives the console back.
keys "screen_end()" Enter
wait_for_line '^>> sq = 41;$' "the console drawn again after screen_end"
screen_text | grep -q '^>> screen_init(); screen_drawbox' || fail "the screen_init command line is not shown"
screen_text | grep -Eq '^         (x|│)  velmo screen' && fail "the drawing is still there"
[ "$(last_line)" = ">>" ] || fail "no prompt after screen_end (last line: '$(last_line)')"
keys "sq + 1" Enter
wait_for_line '^ +42$' "a command run after screen mode"
keys "sq_yx'" Enter
wait_for_line '^ +23 +79 *$' "the cursor on the window's last cell"
exit_velmo
echo "PASS [$E2E_NAME]"
