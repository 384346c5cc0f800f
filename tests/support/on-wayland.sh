#!/usr/bin/env bash
# Runs one test program on a private headless weston, where the compositor,
# not the program, places windows and gives them the keyboard: what the
# offscreen platform and X11 cannot show.
#
#   tests/support/on-wayland.sh PROGRAM [ARGS...]
#
# Exits 77 (skipped) when weston or Qt's Wayland platform is not installed.
set -uo pipefail

root="$(cd "$(dirname "$0")/../.." && pwd)"
# shellcheck source=../../tools/services.sh
source "$root/tools/services.sh"

command -v weston >/dev/null || { echo "SKIP: weston is not installed"; exit 77; }

pids=()
work=$(mktemp -d)
trap 'stop_started; rm -rf "$work"' EXIT
chmod 700 "$work"
socket="wl-test-$$"
# The compositor keeps its runtime files (and the socket) in the scratch
# folder, with a home of its own there.
XDG_RUNTIME_DIR="$work" HOME="$work" env -u WAYLAND_DISPLAY -u DISPLAY \
  weston --backend=headless-backend.so --socket="$socket" --width=1280 --height=1024 --idle-time=0 \
  >"$work/weston.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do [[ -S "$work/$socket" ]] && break; sleep 0.1; done
[[ -S "$work/$socket" ]] || { cat "$work/weston.log"; echo "FAIL: weston did not start"; exit 1; }

export QT_QPA_PLATFORM=wayland XDG_RUNTIME_DIR="$work" WAYLAND_DISPLAY="$socket"
unset DISPLAY
status=0
"$@" || status=$?
exit "$status"
