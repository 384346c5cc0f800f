#!/usr/bin/env bash
# The built game with its sound server killed at random moments, as a crash
# or an update does it: in each run the amount due is being said when the
# server dies; a press follows while no server runs; the server is started
# again and the next press must be heard. Counts how often the game died and
# how often it spoke again. Prints figures, never fails.
#
# Usage: bench/server-kills.sh PATH/TO/zingaroo [RUNS] [pulseaudio|pipewire]
set -uo pipefail
program=$(readlink -f "${1:?usage: server-kills.sh PATH/TO/zingaroo [RUNS] [KIND]}")
runs=${2:-50}
kind=${3:-pulseaudio}
for tool in Xvfb xdotool xdpyinfo sox parec pactl; do
  command -v "$tool" >/dev/null || { echo "server-kills: $tool is not installed; nothing measured"; exit 0; }
done
here=$(cd "$(dirname "$0")/.." && pwd)
source "$here/tools/services.sh"
source "$here/tools/sound-server.sh"
work=$(mktemp -d)
pids=()
app_pid=""
cleanup() {
  [[ -n "$app_pid" ]] && kill -9 "$app_pid" 2>/dev/null
  stop_sound_server
  stop_started
  rm -rf "$work"
}
trap cleanup EXIT

start_private_display "$work/xvfb.log" || { echo "server-kills: no display; nothing measured"; exit 0; }
start_sound_server "$kind" "$work/sound" || { echo "server-kills: no $kind server; nothing measured"; exit 0; }
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" QT_QPA_PLATFORM=xcb
unset DBUS_SESSION_BUS_ADDRESS
mkdir -p "$XDG_CONFIG_HOME"

start_game() {
  "$program" >>"$work/app.log" 2>&1 &
  app_pid=$!
  local wid=""
  for _ in $(seq 100); do
    wid=$(xdotool search --onlyvisible --name '^GUI$' 2>/dev/null | head -n 1) && [[ -n "$wid" ]] && break
    sleep 0.1
  done
  [[ -n "$wid" ]] || return 1
  eval "$(xdotool getwindowgeometry --shell "$wid")"
  # The content area (683 x 590) sits below the menu bar.
  ox=$X
  oy=$((Y + HEIGHT - 590))
}
click() { xdotool mousemove $((ox + $1)) $((oy + $2)) click 1; }
burger() { click 346 195; }
total() { click 598 261; }
pause_random() { sleep "$(awk -v r="$RANDOM" -v max="$1" 'BEGIN { printf "%.3f", r / 32767 * max }')"; }

# Whether the voice is heard on the sink within three seconds of the press.
heard_after() {
  local raw="$work/rec.raw" rec peak
  parec -d "$ZINGAROO_TEST_SINK.monitor" --format=s16le --rate=16000 --channels=1 --latency-msec=10 >"$raw" &
  rec=$!
  sleep 0.3
  "$@"
  sleep 3
  kill "$rec"
  wait "$rec" 2>/dev/null
  peak=$(sox -t raw -r 16000 -e signed -b 16 -c 1 "$raw" -n stat 2>&1 | awk '/Maximum amplitude/ {print $3}')
  awk -v p="${peak:-0}" 'BEGIN { exit !(p > 0.02) }'
}

died=0 spoke=0 silent=0 starts=0
# game_died WHEN: whether the game has ended; if so it is counted, and said
# with WHEN.
game_died() {
  kill -0 "$app_pid" 2>/dev/null && return 1
  wait "$app_pid"
  echo "run $run: the game died$1 (exit status $?)"
  died=$((died + 1))
  app_pid=""
}

for run in $(seq "$runs"); do
  if [[ -z "$app_pid" ]]; then
    start_game || { echo "run $run: the counter window did not appear"; exit 0; }
    starts=$((starts + 1))
    sleep 1
  fi
  burger
  sleep 0.8
  total # "... dollars ... cents please": about three seconds
  pause_random 3.5
  # shellcheck disable=SC2086 # a list of process ids
  kill -9 $ZINGAROO_SOUND_SERVER_PIDS 2>/dev/null
  pause_random 1.5
  burger # while no server runs
  sleep 0.5
  stop_sound_server
  start_sound_server "$kind" "$work/sound" >/dev/null 2>&1 || { echo "run $run: the server did not start again"; exit 0; }
  game_died "" && continue
  if heard_after total; then spoke=$((spoke + 1)); else silent=$((silent + 1)); echo "run $run: silent after the restart"; fi
  game_died " after the restart" || true
done
if [[ -n "$app_pid" ]]; then
  xdotool key ctrl+q
  for _ in $(seq 50); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.1; done
  wait "$app_pid"
  echo "the game quit with status $?"
  app_pid=""
fi
echo "$kind killed in $runs runs ($starts game starts): the game died $died times; the first press after the restart was heard in $spoke runs, silent in $silent"
grep -c . "$work/app.log" >/dev/null 2>&1 && echo "lines on the game's stderr: $(wc -l <"$work/app.log")"
exit 0
