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
  [ "$(threads)" -le "$(nproc)" ] || fail "$program: $(threads) threads after the product"
  exit_velmo
  e2e_tmux kill-server >/dev/null 2>&1

  # A first library run held to one thread (a sparse Cholesky factor's blocks) gives the count
  # back as it found it: the product after it starts one set of workers, not a second.
  E2E_SOCK="$SOCK_BASE-$program-single"
  start_pane_running "env -u OPENBLAS_NUM_THREADS -u GOTO_NUM_THREADS -u OMP_NUM_THREADS \"$E2E_BIN\""
  wait_for_line '^>> ?$' "the first prompt of $program"
  keys 't = band(3000, 1, 1); t[\] = 4; t[\, 1] = -1; t[\, -1] = -1; l = cholesky(convert(t, "S")); nrows(l)' Enter
  wait_for_line '^ +3000$' "the sparse factor in $program"
  keys "a = floor(4 * rand(500, 500)); sum(a * a) - columnsum(a) * rowsum(a)" Enter
  wait_for_line '^ +0$' "the check of the product after the factor in $program"
  [ "$(threads)" -le "$(nproc)" ] || fail "$program: $(threads) threads after a factor and a product"
  exit_velmo
  e2e_tmux kill-server >/dev/null 2>&1
done
echo "PASS [$E2E_NAME]"
