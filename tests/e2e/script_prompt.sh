#!/usr/bin/env bash
# The prompt comes back after the command that ran a script, however the script ends: its last
# statement with or without ";", an error, Ctrl-C, a script run by with; and the next command is
# typed on that prompt's line.
source "$(dirname "$0")/common.bash"

printf 'ee_a = 1;\nee_b = 2;\n' >"$E2E_DIR/semi.vm"
printf 'ee_a = 1;\nee_b = 20\n' >"$E2E_DIR/plain.vm"
printf 'ee_a = 1;\nee_b = ee_nosuch + 1;\n' >"$E2E_DIR/error.vm"
printf 'ee_w = 7;\n' >"$E2E_DIR/withme.vm"
printf 'run("semi.vm");\n' >"$E2E_DIR/outer.vm"
# The long script's first statement shows a line, so the test knows it runs without waiting a while.
{ echo '"script running"'; yes 'ee_z = ee_z + 1;' | head -n 1000000; } >"$E2E_DIR/long.vm"

# After the command, the last line is a bare prompt, and a command typed next is on it.
check=0
prompt_is_back() {
  local what=$1 i
  for ((i = 0; i < E2E_TIMEOUT * 10; i++)); do
    [ "$(last_line)" = ">>" ] && break
    sleep 0.1
  done
  [ "$(last_line)" = ">>" ] || fail "no prompt after $what (last line: '$(last_line)')"
  check=$((check + 1))
  keys "ee_check = $check" Enter
  wait_for_line "^ +$check\$" "the value of the command typed after $what"
  screen_text | grep -qx ">> ee_check = $check" || fail "the command typed after $what is not on a prompt line"
}

start_velmo
keys 'run("semi.vm")' Enter
prompt_is_back 'a script whose last statement ends in ;'
keys 'run("semi.vm")\;' Enter
prompt_is_back 'a command run(...); of that script'
keys 'run("plain.vm")' Enter
wait_for_line '^ +20$' "the value the last statement shows"
prompt_is_back 'a script whose last statement has no ;'
keys 'run("error.vm")' Enter
wait_for_line '^   Error error.vm 2: symbol "ee_nosuch" not defined$' "the error line naming the file and line"
prompt_is_back 'a script ending in an error'
keys 'run("outer.vm")' Enter
prompt_is_back 'a script that ran a script'
keys 'with("withme.vm")' Enter
prompt_is_back 'a script run by with'
keys 'ee_z = 0; run("long.vm")' Enter
wait_for_line '^ +script running$' "the long script's first line"
[ "$(last_line)" = ">>" ] && fail "a prompt is drawn while the script runs"
keys C-c
prompt_is_back 'Ctrl-C in a script'
exit_velmo
echo "PASS [$E2E_NAME]"
