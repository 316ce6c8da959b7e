#!/usr/bin/env bash
# The BLAS library's worker threads start with the first job it shares out, not with the
# program: each program waits at its first prompt on one thread, and a product large enough to
# share out starts the workers (on a machine of more than one processor) and is right.
source "$(dirname "$0")/common.bash"

threads() { awk '/^Threads:/ { print $2 }' "/proc/$(velmo_pid)/status"; }

VELMO_BIN=$E2E_BIN
SOCK_BASE=$E2E_SOCK
for program in velmo velmo-syslapack; do
  E2E_BIN=$(dirname "$VELMO_BIN")/$program
  E2E_SOCK="$SOCK_BASE-$program"
  # The library's own count of processors, whatever the environment of the run would limit it to.
  start_pane_running "env -u OPENBLAS_NUM_THREADS -u GOTO_NUM_THREADS -u OMP_NUM_THREADS \"$E2E_BIN\""
  wait_for_line '^>> ?$' "the first prompt of $program"
  [ "$(threads)" = 1 ] || fail "$program: $(threads) threads at the first prompt"
  # Whole numbers below 4 keep every sum exact: the product's total is the column sums of the
  # factor times its row sums.
  keys "a = floor(4 * rand(500, 500)); sum(a * a) - columnsum(a) * rowsum(a)" Enter
  wait_for_line '^ +0$' "the check of the product in $program"
  if (($(nproc) > 1)); then
    [ "$(threads)" -gt 1 ] || fail "$program: the product started no worker"
  fi
  exit_velmo
  e2e_tmux kill-server >/dev/null 2>&1
done
echo "PASS [$E2E_NAME]"
