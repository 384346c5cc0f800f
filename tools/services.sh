# Sourced by the scripts that start helper processes (test, bench, end-to-end).
# They collect the PIDs in the array `pids`; stop_started ends them all.

# start_private_display LOGFILE [WIDTHxHEIGHT]: starts Xvfb on a display
# number it picks itself (so two of them never race for one), with one screen
# of the given size (1280x1024 unless told), exports DISPLAY and waits until
# it answers. -noreset: by default the server resets whenever its last client
# leaves (the readiness probe, a program that quit), and a program connecting
# during the reset fails with "could not connect to display".
start_private_display() {
  local log=$1 size=${2:-1280x1024} numfile n=""
  [[ "$size" =~ ^[0-9]+x[0-9]+$ ]] || { echo "start_private_display: size WIDTHxHEIGHT, not '$size'" >&2; return 1; }
  numfile=$(mktemp)
  Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp -noreset 3>"$numfile" >"$log" 2>&1 &
  pids+=($!)
  # Xvfb writes the number, then a line break, once it accepts clients.
  for _ in $(seq 100); do
    if [[ $(wc -l <"$numfile") -ge 1 ]]; then
      n=$(head -n 1 "$numfile")
      break
    fi
    sleep 0.1
  done
  rm -f "$numfile"
  [[ -n "$n" ]] || return 1
  export DISPLAY=":$n"
  for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && return 0; sleep 0.1; done
  return 1
}

# start_window_manager DIR: starts xfwm4 on $DISPLAY, with a session bus of
# its own (it keeps its settings there) and its settings and log in DIR, and
# waits until it manages the screen. Both are stopped by stop_started.
start_window_manager() {
  local dir=$1 address bus=""
  mkdir -p "$dir/config"
  address=$(mktemp)
  # A bus that starts no services: xfwm4 would have it start its settings
  # daemon, which outlives the bus and is left to init to reap. Without it the
  # window manager keeps its defaults, which is all the tests want.
  cat >"$dir/bus.conf" <<CONF
<busconfig>
  <type>session</type>
  <listen>unix:dir=$dir</listen>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
CONF
  dbus-daemon --config-file="$dir/bus.conf" --nofork --print-address=3 3>"$address" >"$dir/bus.log" 2>&1 &
  pids+=($!)
  for _ in $(seq 100); do [[ -s "$address" ]] && break; sleep 0.05; done
  bus=$(head -n 1 "$address")
  rm -f "$address"
  [[ -n "$bus" ]] || return 1
  # Its session files and caches go to DIR too, not to the user's home.
  mkdir -p "$dir/home"
  DBUS_SESSION_BUS_ADDRESS=$bus HOME="$dir/home" XDG_CONFIG_HOME="$dir/config" XDG_CACHE_HOME="$dir/home/.cache" \
    XDG_DATA_HOME="$dir/home/.local/share" XDG_STATE_HOME="$dir/home/.local/state" NO_AT_BRIDGE=1 \
    xfwm4 --compositor=off >"$dir/wm.log" 2>&1 &
  pids+=($!)
  for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
    sleep 0.1
  done
  return 1
}

# add_bottom_panel HEIGHT: a dock window along the bottom edge of the screen
# that reserves HEIGHT pixels, as a desktop's panel does (needs the window
# manager, which takes it off the work area).
add_bottom_panel() {
  local height=$1 w h wid=""
  read -r w h < <(xdpyinfo | awk '/dimensions:/ {split($2, s, "x"); print s[1], s[2]}')
  xmessage -geometry "${w}x${height}+0+$((h - height))" -name zpanel -title zpanel " " >/dev/null 2>&1 &
  pids+=($!)
  for _ in $(seq 100); do
    wid=$(xdotool search --name '^zpanel$' 2>/dev/null | head -n 1) && [[ -n "$wid" ]] && break
    sleep 0.1
  done
  [[ -n "$wid" ]] || return 1
  xprop -id "$wid" -f _NET_WM_STRUT_PARTIAL 32c -set _NET_WM_STRUT_PARTIAL "0,0,0,$height,0,0,0,0,0,0,0,$((w - 1))"
  xprop -id "$wid" -f _NET_WM_STRUT 32c -set _NET_WM_STRUT "0,0,0,$height"
  xprop -id "$wid" -f _NET_WM_WINDOW_TYPE 32a -set _NET_WM_WINDOW_TYPE _NET_WM_WINDOW_TYPE_DOCK
  # The window manager reads the type when the window is mapped.
  xdotool windowunmap --sync "$wid" && xdotool windowmap --sync "$wid"
  for _ in $(seq 50); do
    xprop -root _NET_WORKAREA 2>/dev/null | grep -q ", $((h - height))" && return 0
    sleep 0.1
  done
  return 1
}

stop_started() {
  local pid
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
}
