#!/usr/bin/env bash
# The built game killed (SIGKILL) at random moments while a child serves
# customers with the keyboard, as a crash or a pulled plug of the session
# does it, and started again. After every kill the children's history must
# be whole, must hold every customer it held before, and may lack at most
# the customer being served; the players' file must be whole and its tally
# must agree with the history. Prints what it found, never fails.
#
# Usage: bench/game-kills.sh PATH/TO/zingaroo PATH/TO/customer_plan [RUNS]
set -uo pipefail
program=$(readlink -f "${1:?usage: game-kills.sh PATH/TO/zingaroo PATH/TO/customer_plan [RUNS]}")
plan_tool=$(readlink -f "${2:?usage: game-kills.sh PATH/TO/zingaroo PATH/TO/customer_plan [RUNS]}")
runs=${3:-50}
for tool in Xvfb xdotool python3; do
  command -v "$tool" >/dev/null || { echo "game-kills: $tool is not installed; nothing measured"; exit 0; }
done
here=$(cd "$(dirname "$0")/.." && pwd)
source "$here/tools/services.sh"
work=$(mktemp -d)
pids=()
app_pid=""
cleanup() {
  [[ -n "$app_pid" ]] && kill -9 "$app_pid" 2>/dev/null
  stop_started
  rm -rf "$work"
}
trap cleanup EXIT

start_private_display "$work/xvfb.log" || { echo "game-kills: no display; nothing measured"; exit 0; }
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_DATA_HOME="$work/home/.local/share" QT_QPA_PLATFORM=xcb
unset DBUS_SESSION_BUS_ADDRESS
mkdir -p "$XDG_CONFIG_HOME"
history="$XDG_DATA_HOME/zingaroo/zingaroo-history.sqlite"
players="$XDG_CONFIG_HOME/zingaroo-players.txt"
# Every start brings the same customers: the plan says how to serve them.
printf '#Customers On\n#CustomerLevel 1\n#Seed 7\n' >"$XDG_CONFIG_HOME/zingaroo-customers.txt"
# Sound off: the voice would hold the keys back for most of a run. The game
# writes its whole preferences file once, and the sound is switched off in it.
"$program" >>"$work/app.log" 2>&1 &
app_pid=$!
for _ in $(seq 100); do
  wid=$(xdotool search --onlyvisible --name '^GUI$' 2>/dev/null | head -n 1) && [[ -n "$wid" ]] && break
  sleep 0.1
done
xdotool windowfocus --sync "$wid" key ctrl+q 2>/dev/null
wait "$app_pid"
app_pid=""
sed -i 's/^#SoundFlag .*/#SoundFlag SoundOff/' "$XDG_CONFIG_HOME/zingaroo2a.txt"
grep -q '^#SoundFlag SoundOff' "$XDG_CONFIG_HOME/zingaroo2a.txt" || echo "game-kills: the sound could not be switched off"
mapfile -t plan < <("$plan_tool" 1 7 12)

# "ROWS OK" of the history: its customers, and whether SQLite finds it whole.
inspect() {
  python3 - "$history" <<'PY'
import sqlite3, sys, os
if not os.path.exists(sys.argv[1]):
    print(0, "ok"); sys.exit()
db = sqlite3.connect(sys.argv[1])
check = db.execute("PRAGMA integrity_check").fetchone()[0]
rows = db.execute("SELECT count(*) FROM customers").fetchone()[0]
print(rows, "ok" if check == "ok" else "damaged")
PY
}
served_in_file() { sed -n 's/^#Served //p' "$players" 2>/dev/null | head -n 1; }

keys() { local s=$1 i; for ((i = 0; i < ${#s}; i++)); do xdotool windowfocus --sync "$wid" key "${s:i:1}"; sleep 0.05; done; }
pause_random() { sleep "$(awk -v r="$RANDOM" -v max="$1" 'BEGIN { printf "%.3f", r / 32767 * max }')"; }

damaged=0 lost=0 behind=0 extra=0 starts=0 before=0
for run in $(seq "$runs"); do
  "$program" >>"$work/app.log" 2>&1 &
  app_pid=$!
  wid=""
  for _ in $(seq 100); do
    wid=$(xdotool search --onlyvisible --name '^GUI$' 2>/dev/null | head -n 1) && [[ -n "$wid" ]] && break
    sleep 0.1
  done
  [[ -n "$wid" ]] || { echo "run $run: the counter window did not appear"; break; }
  starts=$((starts + 1))
  xdotool windowfocus --sync "$wid" 2>/dev/null
  sleep 0.5
  # Customers served one after another, with the keys, until the kill.
  (
    for line in "${plan[@]}"; do
      read -r ring change <<<"$line"
      [[ "$change" == - ]] && change=""
      keys "${ring}t"
      sleep 0.3
      keys "${change}o"
      sleep 0.3
      keys n
    done
  ) &
  typist=$!
  pause_random 4
  kill -9 "$app_pid" 2>/dev/null
  wait "$app_pid" 2>/dev/null
  app_pid=""
  kill "$typist" 2>/dev/null
  wait "$typist" 2>/dev/null
  read -r rows state < <(inspect)
  served=$(served_in_file)
  [[ "$state" == ok ]] || { damaged=$((damaged + 1)); echo "run $run: the history is damaged"; }
  ((rows < before)) && { lost=$((lost + 1)); echo "run $run: the history lost customers ($before before, $rows now)"; }
  # The history is written before the players' file: it may be one customer
  # ahead of the tally (the customer in progress), never behind it.
  if [[ -n "$served" ]]; then
    ((rows < served)) && { behind=$((behind + 1)); echo "run $run: the history ($rows) is behind the tally ($served)"; }
    ((rows > served + 1)) && { extra=$((extra + 1)); echo "run $run: the history ($rows) is more than one customer ahead of the tally ($served)"; }
  fi
  before=$rows
done
echo "the game killed $runs times ($starts starts) while serving customers: the history held $before customers;" \
  "damaged $damaged times, customers lost $lost times, behind the tally $behind times, more than one ahead $extra times"
exit 0
