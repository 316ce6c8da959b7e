# Shared steps of the end-to-end tests: velmo in a detached tmux session, keys in, screen text out.
# Sourced by each NAME.sh, which gets the velmo binary path as $1.

E2E_BIN=${1:-}
[ -n "$E2E_BIN" ] && E2E_BIN=$(realpath -- "$E2E_BIN" 2>/dev/null || echo "$E2E_BIN")
E2E_NAME=$(basename "$0" .sh)
E2E_SOCK="velmo-e2e-$E2E_NAME-$$"   # a server of our own: never touches the user's tmux
E2E_DIR=$(mktemp -d "${TMPDIR:-/tmp}/velmo-e2e-XXXXXX")  # the run's files and tmux's socket
E2E_TIMEOUT=${E2E_TIMEOUT:-8}        # seconds any one wait may take

e2e_tmux() { TMUX_TMPDIR="$E2E_DIR" tmux -L "$E2E_SOCK" -f /dev/null "$@"; }

# Ends the tmux server, and the next session goes to a server of its own: a new session on a
# socket whose server is still shutting down fails with "server exited unexpectedly".
e2e_stop_tmux() {
  e2e_tmux kill-server >/dev/null 2>&1
  E2E_SOCK="$E2E_SOCK-next"
}

e2e_cleanup() {
  e2e_tmux kill-server >/dev/null 2>&1
  rm -rf "$E2E_DIR"
}
trap e2e_cleanup EXIT
# Stopped from outside (a ctest timeout, Ctrl-C), the script still ends through its EXIT trap.
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM

screen_text() { e2e_tmux capture-pane -p -t velmo 2>/dev/null; }

fail() {
  echo "FAIL [$E2E_NAME]: $*" >&2
  echo "--- screen ---" >&2
  screen_text >&2
  echo "--------------" >&2
  exit 1
}

# Runs a command line (velmo with what it needs) in an 80x24 pane. When it ends, the pane shows
# whether the terminal modes came back as they were and the exit status, and stays open so they
# can be read.
start_pane_running() {
  local line=$1
  command -v tmux >/dev/null || { echo "FAIL [$E2E_NAME]: tmux is not installed" >&2; exit 1; }
  [ -n "$E2E_BIN" ] && [ -x "$E2E_BIN" ] || { echo "FAIL [$E2E_NAME]: no velmo binary at '$E2E_BIN'" >&2; exit 1; }
  mkdir -p "$E2E_DIR/home"
  # The wrapper shell catches Ctrl-C and Ctrl-\ itself so that it lives on to report; velmo gets
  # its own. It also shows the terminal's echo and line modes as they are after velmo.
  cat >"$E2E_DIR/run.sh" <<RUN
trap : INT QUIT
before=\$(stty -g)
$line
status=\$?
after=\$(stty -g)
[ "\$before" = "\$after" ] && echo TTY_RESTORED
echo TTY_MODES=\$(stty -a | tr ' ;' '\\n\\n' | grep -Ex -- '-?(echo|icanon)' | sort | tr '\\n' ' ')
echo VELMO_STATUS=\$status
exec sleep 600
RUN
  TERM=${TERM:-xterm} e2e_tmux new-session -d -s velmo -x 80 -y 24 \
    "cd '$E2E_DIR' && HOME='$E2E_DIR/home' exec sh '$E2E_DIR/run.sh'" ||
    { echo "FAIL [$E2E_NAME]: tmux could not start a session" >&2; exit 1; }
}

# Starts velmo in the pane and waits for its first prompt.
start_velmo() {
  start_pane_running "\"$E2E_BIN\""
  wait_for_line '^>> ?$' "the first prompt"
}

keys() { e2e_tmux send-keys -t velmo "$@"; }

# The process id of velmo, the child of the pane's shell.
velmo_pid() { pgrep -P "$(e2e_tmux display -p -t velmo '#{pane_pid}')" | head -n 1; }

# Waits until some screen line matches the extended regular expression.
wait_for_line() {
  local pattern=$1 what=$2 i
  for ((i = 0; i < E2E_TIMEOUT * 10; i++)); do
    screen_text | grep -Eq -- "$pattern" && return 0
    sleep 0.1
  done
  fail "timed out waiting for $what (/$pattern/)"
}

# The same over the screen's rows joined, for a line the 80-column window wraps.
wait_for_wrapped() {
  local pattern=$1 what=$2 i
  for ((i = 0; i < E2E_TIMEOUT * 10; i++)); do
    screen_text | tr -d '\n' | grep -Eq -- "$pattern" && return 0
    sleep 0.1
  done
  fail "timed out waiting for $what (/$pattern/)"
}

# Waits until the screen has exactly n lines matching the pattern.
wait_for_count() {
  local pattern=$1 n=$2 what=$3 i
  for ((i = 0; i < E2E_TIMEOUT * 10; i++)); do
    [ "$(screen_text | grep -Ec -- "$pattern")" -eq "$n" ] && return 0
    sleep 0.1
  done
  fail "timed out waiting for $n lines of $what (/$pattern/)"
}

# The last screen line that is not empty.
last_line() { screen_text | grep -v '^$' | tail -n 1; }

# Waits until the last screen line that is not empty is exactly the text.
wait_for_last_line() {
  local text=$1 what=$2 i
  for ((i = 0; i < E2E_TIMEOUT * 10; i++)); do
    [ "$(last_line)" = "$text" ] && return 0
    sleep 0.1
  done
  fail "timed out waiting for $what as the last line ('$text'; it is '$(last_line)')"
}

# Waits until the cursor is on the first screen row that is exactly the text.
wait_for_cursor_on() {
  local text=$1 what=$2 i row
  for ((i = 0; i < E2E_TIMEOUT * 10; i++)); do
    row=$(screen_text | grep -nxF -- "$text" | head -n 1 | cut -d: -f1)
    [ -n "$row" ] && [ "$(e2e_tmux display -p -t velmo '#{cursor_y}')" = $((row - 1)) ] && return 0
    sleep 0.1
  done
  fail "timed out waiting for the cursor on $what ('$text')"
}

# Types exit and checks the program ended with status 0 and gave the terminal back.
exit_velmo() {
  keys "exit" Enter
  wait_for_line '^VELMO_STATUS=' "the program to end"
  screen_text | grep -qx 'VELMO_STATUS=0' || fail "exit status is not 0"
  screen_text | grep -qx 'TTY_RESTORED' || fail "terminal modes were not restored"
  [ "$(e2e_tmux display -p -t velmo '#{alternate_on}')" = 0 ] || fail "still on the full-screen display"
}
