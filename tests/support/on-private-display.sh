#!/usr/bin/env bash
# Runs one command on an X display of its own (Xvfb, no window manager) and
# stops the display afterwards, so that a test may change the display's
# keyboard layout or screen without touching anyone else's.
# Usage: on-private-display.sh COMMAND [ARGS…]     (exit 77: skipped)
set -uo pipefail
command -v Xvfb >/dev/null || { echo "SKIP: Xvfb is not installed"; exit 77; }
source "$(dirname "$0")/../../tools/services.sh"
work=$(mktemp -d)
pids=()
cleanup() {
  stop_started
  rm -rf "$work"
}
trap cleanup EXIT
if ! start_private_display "$work/xvfb.log"; then
  cat "$work/xvfb.log"
  echo "FAIL: Xvfb did not start"
  exit 1
fi
# ZINGAROO_PRIVATE_DISPLAY tells a test it may change the display's settings.
export QT_QPA_PLATFORM=xcb ZINGAROO_PRIVATE_DISPLAY=$DISPLAY
unset WAYLAND_DISPLAY
"$@"
