#!/usr/bin/env bash
# Runs one test program on a private X display with a window manager, where
# windows are really raised and given the focus and keys come through the X
# server: what the offscreen platform cannot show.
#
#   tests/support/on-x-display.sh PROGRAM [ARGS...]
#
# Exits 77 (skipped) when Xvfb or the window manager is not installed.
set -euo pipefail

root="$(cd "$(dirname "$0")/../.." && pwd)"
# shellcheck source=../../tools/services.sh
source "$root/tools/services.sh"

for tool in Xvfb xfwm4 xprop xdpyinfo dbus-run-session; do
  command -v "$tool" >/dev/null || { echo "$tool is not installed: skipped"; exit 77; }
done

# The window manager keeps its settings through a session bus: a private one,
# which ends with this script and takes the services it started with it.
if [[ -z "${ZINGAROO_ON_X_DISPLAY:-}" ]]; then
  export ZINGAROO_ON_X_DISPLAY=1
  exec dbus-run-session -- "$0" "$@"
fi

pids=()
work=$(mktemp -d)
trap 'stop_started; rm -rf "$work"' EXIT
# Its settings and caches go into the private folder, never the user's.
export XDG_CONFIG_HOME="$work/config" XDG_CACHE_HOME="$work/cache"

start_private_display "$work/xvfb.log" || { cat "$work/xvfb.log"; echo "Xvfb did not start"; exit 1; }
# Without a compositor or a session, as plain as a window manager gets.
xfwm4 --compositor=off --sm-client-disable >"$work/wm.log" 2>&1 &
pids+=($!)
managed=""
for _ in $(seq 100); do
  if xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; then
    managed=1
    break
  fi
  sleep 0.1
done
[[ -n "$managed" ]] || { cat "$work/wm.log"; echo "the window manager did not start"; exit 1; }

status=0
QT_QPA_PLATFORM=xcb "$@" || status=$?
exit "$status"
