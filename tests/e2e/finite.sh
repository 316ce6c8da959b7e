#!/usr/bin/env bash
# The two programs differ only in their finiteness test: velmo counts NaN as not finite,
# velmo-syslapack (built beside velmo) as finite; isfinite and linspace show it.
source "$(dirname "$0")/common.bash"

VELMO_BIN=$E2E_BIN
SOCK_BASE=$E2E_SOCK
for program in velmo velmo-syslapack; do
  E2E_BIN=$(dirname "$VELMO_BIN")/$program
  # A server of its own per program: a new session on a socket whose server is still
  # shutting down after kill-server fails with "server exited unexpectedly".
  E2E_SOCK="$SOCK_BASE-$program"
  start_velmo
  keys "isfinite([1, inf, -inf, nan])" Enter
  wait_for_line '^ +1 +0 +0 +[01]$' "the mask of $program"
  mask=$(screen_text | grep -E '^ +1 +0 +0 +[01]$' | tr -s ' ')
  keys "linspace(0, nan, 2)" Enter
  wait_for_line "calling 'linspace'|nan *\$" "the answer of linspace in $program"
  if [ "$program" = velmo ]; then
    [ "$mask" = " 1 0 0 0" ] || fail "velmo: NaN counts as finite ($mask)"
    screen_text | grep -q "calling 'linspace', invalid" || fail "velmo: a NaN end of linspace was accepted"
  else
    [ "$mask" = " 1 0 0 1" ] || fail "velmo-syslapack: NaN counts as not finite ($mask)"
    screen_text | grep -q "Error" && fail "velmo-syslapack: a NaN end of linspace was refused"
  fi
  exit_velmo
  e2e_tmux kill-server >/dev/null 2>&1
done
echo "PASS [$E2E_NAME]"
