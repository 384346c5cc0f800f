# Sourced by the test scripts that drive the real program: the checks that
# skip a run, a scratch folder with everything started stopped at the end, a
# private home, and waiting for a window.

# shellcheck source=../../tools/services.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../tools/services.sh"

# require_tools TOOL…: skips the test (status 77) when one is not installed.
require_tools() {
  local tool
  for tool; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
  done
}

# require_sound_server: skips unless run with the test command's sound server.
# (pactl asked from a home of its own: it writes a cookie into the home it finds.)
require_sound_server() {
  local home answered=0
  home=$(mktemp -d)
  if [[ -n "${ZINGAROO_TEST_SINK:-}" ]] && HOME=$home XDG_CONFIG_HOME=$home/.config pactl info >/dev/null 2>&1; then
    answered=1
  fi
  rm -rf "$home"
  if [[ $answered -eq 0 ]]; then
    echo "SKIP: no test sound server (run through the README's test command)"
    exit 77
  fi
}

fail() {
  echo "FAIL: $*"
  exit 1
}

# begin_work: the scratch folder $work; at exit the program under test
# ($app_pid) is killed, whatever was started (pids) stopped, $work removed.
begin_work() {
  work=$(mktemp -d)
  pids=()
  app_pid=""
  trap end_work EXIT
}
end_work() {
  if [[ -n "$app_pid" ]]; then kill -9 "$app_pid" 2>/dev/null || true; fi
  stop_started
  rm -rf "$work"
}

# private_home DIR: the program's home and configuration folder (never the
# user's), on X, with no session bus of the caller's.
private_home() {
  export HOME="$1" XDG_CONFIG_HOME="$1/.config" QT_QPA_PLATFORM=xcb
  unset DBUS_SESSION_BUS_ADDRESS
  mkdir -p "$XDG_CONFIG_HOME"
}

# wait_window TITLE [TRIES]: prints the id of the first visible window whose
# title is TITLE, waiting up to TRIES tenths of a second (default 100); fails
# (status 1) when none appears.
wait_window() {
  local title=$1 tries=${2:-100} wid=""
  for _ in $(seq "$tries"); do
    wid=$(xdotool search --onlyvisible --name "^$title\$" 2>/dev/null | head -n 1) && [[ -n "$wid" ]] && break
    sleep 0.1
  done
  [[ -n "$wid" ]] && echo "$wid"
}
