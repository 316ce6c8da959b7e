#!/usr/bin/env bash
# Under a UTF-8 locale the console takes characters past ASCII as themselves: typed and pasted
# (accented letters, CJK, emoji, a letter with a combining accent), edited a character at a
# time, shown by their width (two columns for a wide one), wrapped whole in a narrow window,
# and in help pages. Under the C locale each byte past ASCII shows as \xHH.
export LANG=C.UTF-8 LC_ALL=C.UTF-8  # the pane's program, tmux's client and grep all read UTF-8
source "$(dirname "$0")/common.bash"

acute=$(printf '\xcc\x81')  # U+0301, the combining acute accent

on_screen() { screen_text | grep -qxF -- "$1"; }
cursor_at() { [ "$(e2e_tmux display -p -t velmo '#{cursor_x},#{cursor_y}')" = "$1" ]; }
# The window row (from 0) of the first screen line that is exactly the text.
row_of() { screen_text | grep -nxF -- "$1" | head -n 1 | cut -d: -f1 | awk '{print $1 - 1}'; }

# Waits until the last screen lines that are not empty are the given lines, one an argument.
wait_for_tail() {
  local want i
  want=$(printf '%s\n' "$@")
  for ((i = 0; i < E2E_TIMEOUT * 10; i++)); do
    [ "$(screen_text | grep -v '^$' | tail -n $#)" = "$want" ] && return 0
    sleep 0.1
  done
  fail "the screen does not end in: $want"
}

# Waits until the cursor is at column x of row y.
wait_for_cursor() {
  local i
  for ((i = 0; i < E2E_TIMEOUT * 10; i++)); do
    cursor_at "$1" && return 0
    sleep 0.1
  done
  fail "the cursor is not at $1 but at $(e2e_tmux display -p -t velmo '#{cursor_x},#{cursor_y}')"
}

start_pane_running "\"$E2E_BIN\""
wait_for_line '^>> ?$' "the first prompt"

# Typed: each character goes in whole and comes back as it was typed.
keys -l "u1 = \"café 字 😀 e$acute\""
keys Enter
keys -l 'u1, length(u1)'
keys Enter
wait_for_tail ">> u1, length(u1)" "   café 字 😀 e$acute" "            18" ">>"
on_screen ">> u1 = \"café 字 😀 e$acute\"" || fail "the typed command is not shown as typed"

# Pasted: the same through the terminal's paste, all keys at once.
printf '%s' 'u2 = "Ελληνικά 漢字 👍"' >"$E2E_DIR/paste.txt"
e2e_tmux load-buffer "$E2E_DIR/paste.txt"
e2e_tmux paste-buffer -t velmo
keys Enter
keys -l 'u2'
keys Enter
wait_for_tail ">> u2 = \"Ελληνικά 漢字 👍\"" "   Ελληνικά 漢字 👍" ">> u2" "   Ελληνικά 漢字 👍" ">>"

# Edited: Left steps over an emoji and a wide character whole, Backspace and Delete take one
# each, and the cursor's column counts two for each wide one left.
keys -l 'u3 = "a字😀b"'
keys Left Left BSpace
wait_for_line '^>> u3 = "a字b"$' "Backspace taking the emoji"
wait_for_cursor "12,$(row_of '>> u3 = "a字b"')"
keys Left Delete
wait_for_line '^>> u3 = "ab"$' "Delete taking the wide character"
keys Enter
wait_for_tail ">> u3 = \"ab\"" "   ab" ">>"
# Up, five commands back, brings the first with its accent; Left, Backspace and Delete there too.
keys Up Up Up Up Up
wait_for_line "^>> u1 = \"café 字 😀 e$acute\"\$" "the first command recalled"
keys Left Left BSpace Delete Enter
wait_for_line "^>> u1 = \"café 字 😀\"\$" "the recalled command edited"
keys -l 'u1'
keys Enter
wait_for_tail ">> u1 = \"café 字 😀\"" "   café 字 😀" ">> u1" "   café 字 😀" ">>"

# Shown by width: the euro sign, a Greek capital, a CJK character and a check mark.
keys -l '"€ Γ 字 ✓"'
keys Enter
wait_for_tail ">> \"€ Γ 字 ✓\"" "   € Γ 字 ✓" ">>"

# 30 wide characters in a window of 40 columns: 18 after the three blanks (the 19th would cross
# the edge), 12 on the next row, and the prompt in its own first column.
e2e_tmux resize-window -t velmo -x 40 -y 24
keys -l '"漢" * 30'
keys Enter
wait_for_tail ">> \"漢\" * 30" "   漢漢漢漢漢漢漢漢漢漢漢漢漢漢漢漢漢漢" "漢漢漢漢漢漢漢漢漢漢漢漢" ">>"
wait_for_cursor "3,$(row_of '>>')"

# A help page with a Greek capital, in a window tall enough for the whole page.
e2e_tmux resize-window -t velmo -x 100 -y 60
# The page is asked for once the console has taken the new size: the 30 wide characters are
# drawn again on one row. Asked before, it would be written into 24 rows and scroll.
wait_for_line '^   (漢){30}$' "the wide characters drawn again on one row of the wider window"
keys -l 'help "gamma"'
keys Enter
wait_for_line '^  there, a little before Γ passes the largest double near 171\.62' "the help line with Γ"

exit_velmo

# Under the C locale the terminal is sent ASCII alone: each byte past it shows as \xHH, typed
# or displayed, and Backspace still takes a whole character.
e2e_stop_tmux
start_pane_running "LC_ALL=C LANG=C \"$E2E_BIN\""
wait_for_line '^>> ?$' "the first prompt under the C locale"
keys -l '"é字x"'
keys Left Left BSpace Enter
wait_for_tail '>> "\xC3\xA9x"' '   \xC3\xA9x' ">>"
exit_velmo
echo "PASS [$E2E_NAME]"
