#!/usr/bin/env bash
# The real program on small screens with a real window manager (xfwm4): a
# school netbook's 1024x600 with a 30-pixel panel, and 800x600. The whole
# window, title bar and frame included, must open inside the work area; a
# place saved on a screen that is gone opens on screen and is saved where the
# window really is. Screenshots stay in $SMALLSCREEN_SHOTS when it is set.
# Usage: smallscreen.sh PATH/TO/zingaroo     (exit 77: skipped)
set -euo pipefail
program=$(readlink -f "$1")
source "$(dirname "$0")/../support/harness.sh"
require_tools Xvfb xfwm4 dbus-daemon xdotool xprop xwininfo xdpyinfo xmessage
begin_work

# run_case NAME SIZE PANEL SAVED: SAVED is a Window1Position line or empty.
run_case() {
  local name=$1 size=$2 panel=$3 saved=$4 dir="$work/$1"
  mkdir -p "$dir/home/.config"
  pids=()
  start_private_display "$dir/xvfb.log" "$size" || fail "$name: Xvfb did not start"
  start_window_manager "$dir/wm" || fail "$name: the window manager did not start"
  if [[ "$panel" -gt 0 ]]; then add_bottom_panel "$panel" || fail "$name: no panel"; fi
  local area
  area=$(xprop -root _NET_WORKAREA 2>/dev/null | sed -n 's/.*= *\([0-9]*\), *\([0-9]*\), *\([0-9]*\), *\([0-9]*\).*/\1 \2 \3 \4/p')
  [[ -n "$area" ]] || area="0 0 ${size%x*} ${size#*x}"
  read -r ax ay aw ah <<<"$area"
  [[ -n "$saved" ]] && printf '%s\n#SoundFlag SoundOff\n' "$saved" >"$dir/home/.config/zingaroo2a.txt"
  HOME="$dir/home" XDG_CONFIG_HOME="$dir/home/.config" QT_QPA_PLATFORM=xcb \
    DBUS_SESSION_BUS_ADDRESS= "$program" >"$dir/app.log" 2>&1 &
  local app=$!
  pids+=($app)
  local wid
  wid=$(wait_window GUI) || wid=""
  [[ -n "$wid" ]] || { cat "$dir/app.log"; fail "$name: the counter did not appear"; }
  # The window settles once the window manager has framed it and the
  # program has fitted it to that frame: wait until it stays put.
  local last="" now="" same=0
  for _ in $(seq 100); do
    now=$(xwininfo -id "$wid" | awk '/Absolute upper-left|Width:|Height:/ {printf "%s ", $NF}')
    now+=$(xprop -id "$wid" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= //p')
    if [[ "$now" == "$last" && "$now" == *,* ]]; then ((++same)); [[ $same -ge 5 ]] && break; else same=0; fi
    last=$now
    sleep 0.1
  done
  local cx cy cw ch fl fr ft fb
  read -r cx cy cw ch <<<"$(xwininfo -id "$wid" | awk '/Absolute upper-left X|Absolute upper-left Y|Width:|Height:/ {printf "%s ", $NF}')"
  IFS=', ' read -r fl fr ft fb <<<"$(xprop -id "$wid" _NET_FRAME_EXTENTS | sed -n 's/.*= //p')"
  local left=$((cx - fl)) top=$((cy - ft)) right=$((cx + cw + fr)) bottom=$((cy + ch + fb))
  echo "  $name: work area ${aw}x${ah}+${ax}+${ay}; frame ${left},${top} to ${right},${bottom} (content ${cw}x${ch})"
  [[ -n "${SMALLSCREEN_SHOTS:-}" ]] && import -window root "$SMALLSCREEN_SHOTS/$name.png"
  ((left >= ax && top >= ay && right <= ax + aw && bottom <= ay + ah)) ||
    fail "$name: the window is not inside the work area"
  kill "$app"
  wait "$app" 2>/dev/null || true
  local line
  line=$(head -n 1 "$dir/home/.config/zingaroo2a.txt")
  echo "  $name: saved $line"
  [[ "$line" == "#Window1Position $top,$left" ]] || fail "$name: saved $line, the window was at $top,$left"
  stop_started
}

echo "The counter on small screens:"
run_case netbook-panel 1024x600 30 ""
run_case small 800x600 0 ""
# A second monitor, unplugged since.
run_case gone-monitor 1024x600 30 "#Window1Position 200,1900"
echo "PASS"
