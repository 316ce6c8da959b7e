#!/usr/bin/env bash
# The room a long line needed goes back to the system once the line is read and dropped, as a
# dropped value's room does: after a line of 96 MB is read and its value dropped, the resident
# size is within 48 MB of what it was before (it stayed up by the line buffer's 128 MB).
source "$(dirname "$0")/common.bash"

rss_kb() { awk '/^VmRSS:/ { print $2 }' "/proc/$1/status"; }

head -c $((96 << 20)) /dev/zero | tr '\0' a >"$E2E_DIR/long.txt"
echo >>"$E2E_DIR/long.txt"
start_velmo
pid=$(velmo_pid)
[ -n "$pid" ] || fail "no velmo process"
before=$(rss_kb "$pid")
keys 'lm_f = fopen("long.txt"); lm_l = lm_f.readline(); lm_n = length(lm_l); lm_l = 0; close(lm_f); lm_f = 0; lm_n' Enter
wait_for_line "^ +$((96 << 20))\$" "the long line's length"
after=$(rss_kb "$pid")
[ $((after - before)) -lt $((48 << 10)) ] || fail "resident size grew from $before kB to $after kB"
exit_velmo
echo "PASS [$E2E_NAME]"
