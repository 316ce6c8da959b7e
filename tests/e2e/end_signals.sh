#!/usr/bin/env bash
# A signal that ends velmo gives the terminal back first: after Ctrl-\ (SIGQUIT), a hang-up
# (SIGHUP) and a termination (SIGTERM) the terminal echoes and reads lines again, as it did before
# velmo started, the full-screen display is left, and the status names the signal.
source "$(dirname "$0")/common.bash"

for signal in QUIT HUP TERM; do
  start_velmo
  keys 'es_x = 6 * 7' Enter
  wait_for_line '^ +42$' "a command run before SIG$signal"
  if [ $signal = QUIT ]; then
    keys 'C-\'
  else
    pid=$(velmo_pid)
    [ -n "$pid" ] || fail "no velmo process to send SIG$signal"
    kill -s $signal "$pid"
  fi
  # Unanchored: left raw, the terminal would not start the line at its left edge.
  wait_for_line 'VELMO_STATUS=' "velmo to end by SIG$signal"
  status=$(screen_text | sed -n 's/.*VELMO_STATUS=//p')
  [ "$status" = $((128 + $(kill -l $signal))) ] || fail "SIG$signal: exit status $status"
  screen_text | grep -qx 'TTY_RESTORED' || fail "SIG$signal: the terminal modes were not restored"
  screen_text | grep -Eq '^TTY_MODES=echo icanon *$' || fail "SIG$signal: no echo or no line mode"
  [ "$(e2e_tmux display -p -t velmo '#{alternate_on}')" = 0 ] || fail "SIG$signal: still on the full-screen display"
  e2e_stop_tmux
done
echo "PASS [$E2E_NAME]"
