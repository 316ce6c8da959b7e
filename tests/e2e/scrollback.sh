#!/usr/bin/env bash
# PageUp, PageDown and Shift+Up read the scroll-back at the real terminal; typing brings the
# window back to the command, which kept what was typed.
source "$(dirname "$0")/common.bash"

# Whether a screen line is exactly the text.
on_screen() { screen_text | grep -qxF -- "$1"; }

start_velmo
# 60 lines in a 24-row window: the first 37 scroll out of sight.
keys 'for i = 1:60, printf("line %d", i); end' Enter
wait_for_line '^   line 60$' "the last printed line"
wait_for_line '^>> ?$' "the prompt after the printed lines"
on_screen "   line 1" && fail "line 1 still in the window before PageUp"
keys "abc"
wait_for_line '^>> abc$' "the typed command"
# Shift+Up and Shift+Down move one line; the terminal sends them as the scroll keys.
keys S-Up
wait_for_line '^   line 37$' "Shift+Up to go back one line"
on_screen ">> abc" && fail "the prompt still in the window after Shift+Up"
keys S-Down
wait_for_line '^>> abc$' "Shift+Down to come back to the prompt"
keys PPage
wait_for_line '^   line 15$' "PageUp to show earlier lines"
on_screen ">> abc" && fail "the prompt still in the window after PageUp"
keys PPage
wait_for_line '^   line 1$' "a second PageUp to show the first line"
on_screen '>> for i = 1:60, printf("line %d", i); end' || fail "the command that printed is not shown above line 1"
keys NPage
wait_for_line '^   line 37$' "PageDown to come forward a page"
on_screen "   line 1" && fail "line 1 still in the window after PageDown"
# Typing returns to the bottom, where the command kept what was typed.
keys "d"
wait_for_line '^>> abcd$' "the prompt with the typed key added"
on_screen "   line 60" || fail "the window did not come back to the bottom"
on_screen "   line 1" && fail "line 1 still in the window after typing"
keys C-a
wait_for_line '^>> ?$' "an empty prompt after Ctrl-A"
exit_velmo
echo "PASS [$E2E_NAME]"
