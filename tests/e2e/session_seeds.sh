#!/usr/bin/env bash
# Each start of the program seeds its generator anew, from the clock's nanoseconds and the
# process id: three sessions started one right after the other (within the same second, as a
# rule) draw three different streams.
source "$(dirname "$0")/common.bash"

SOCK_BASE=$E2E_SOCK
streams=()
for run in 1 2 3; do
  E2E_SOCK="$SOCK_BASE-$run"
  start_velmo
  keys 'printf("DRAWS %.17g %.17g %.17g\n", rand(1), rand(1), rand(1))' Enter
  wait_for_line '^ *DRAWS [0-9]' "the draws of session $run"
  streams+=("$(screen_text | grep -E '^ *DRAWS [0-9]' | head -n 1)")
  exit_velmo
  e2e_stop_tmux
done
[ "${streams[0]}" != "${streams[1]}" ] || fail "sessions 1 and 2 drew the same numbers: ${streams[0]}"
[ "${streams[1]}" != "${streams[2]}" ] || fail "sessions 2 and 3 drew the same numbers: ${streams[1]}"
[ "${streams[0]}" != "${streams[2]}" ] || fail "sessions 1 and 3 drew the same numbers: ${streams[0]}"
echo "PASS [$E2E_NAME]"
