#!/usr/bin/env bash
# Runs one test program on a private X display, where windows are really
# raised and given the focus and keys come through the X server: what the
# offscreen platform cannot show. The display is the test's own, so it may
# also change the display's keyboard layout (ZINGAROO_PRIVATE_DISPLAY says so).
#
#   tests/support/on-x-display.sh [--no-window-manager] PROGRAM [ARGS...]
#
# With a window manager (xfwm4, as plain as one gets) unless told otherwise.
# Exits 77 (skipped) when Xvfb or the window manager is not installed.
set -uo pipefail

root="$(cd "$(dirname "$0")/../.." && pwd)"
# shellcheck source=../../tools/services.sh
source "$root/tools/services.sh"

manager=1
if [[ "${1:-}" == --no-window-manager ]]; then
  manager=""
  shift
fi
for tool in Xvfb xdpyinfo ${manager:+xfwm4 xprop dbus-daemon}; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done

pids=()
work=$(mktemp -d)
trap 'stop_started; rm -rf "$work"' EXIT

start_private_display "$work/xvfb.log" || { cat "$work/xvfb.log"; echo "FAIL: Xvfb did not start"; exit 1; }
if [[ -n "$manager" ]] && ! start_window_manager "$work/wm"; then
  cat "$work/wm/wm.log"
  echo "FAIL: the window manager did not start"
  exit 1
fi

export QT_QPA_PLATFORM=xcb ZINGAROO_PRIVATE_DISPLAY=$DISPLAY
unset WAYLAND_DISPLAY
status=0
"$@" || status=$?
exit "$status"
