#!/usr/bin/env bash
# Serves two customers on the real program with the keyboard alone: a private
# X display, real keys, the voice listened to on the test sound server's null
# sink. The first customer gets a wrong count, then the right one; the second
# the right one at once. The tally the game keeps in its customers' file says
# how the game judged them.
# Usage: customers.sh PATH/TO/zingaroo PATH/TO/customer_plan   (exit 77: skipped)
set -euo pipefail
program=$(readlink -f "$1")
plan_tool=$(readlink -f "$2")
source "$(dirname "$0")/../support/harness.sh"
require_tools Xvfb xdotool xdpyinfo sox parec
require_sound_server
begin_work

start_private_display "$work/xvfb.log" || fail "Xvfb did not start"

private_home "$work/home"
customers="$XDG_CONFIG_HOME/zingaroo-customers.txt"
printf '#Customers On\n#CustomerLevel 1\n#Seed 7\n' >"$customers"
mapfile -t plan < <("$plan_tool" 1 7 2)

"$program" >"$work/app.log" 2>&1 &
app_pid=$!
wid=$(wait_window GUI) || { sed 's/^/  program: /' "$work/app.log"; fail "the counter window did not appear"; }
ticket=$(wait_window "Order Ticket" 50) || fail "no order ticket beside the counter"
eval "$(xdotool getwindowgeometry --shell "$wid" | sed 's/^/G_/')"
eval "$(xdotool getwindowgeometry --shell "$ticket" | sed 's/^/T_/')"
((T_X >= G_X + G_WIDTH || T_X + T_WIDTH <= G_X)) ||
  fail "the ticket (${T_X},${T_Y} ${T_WIDTH}x${T_HEIGHT}) covers the counter (${G_X},${G_Y} ${G_WIDTH}x${G_HEIGHT})"
echo "  the order ticket is up beside the counter, at ${T_X},${T_Y}"
sleep 3 # the null sink settles

keys() { # presses each character as a key on the counter window
  local s=$1 i
  for ((i = 0; i < ${#s}; i++)); do
    xdotool windowfocus --sync "$wid" key "${s:i:1}"
  done
}

# Presses the keys and reports whether the voice spoke within the next
# three seconds after the last of them.
heard_after() {
  local raw="$work/rec.raw"
  parec -d "$ZINGAROO_TEST_SINK.monitor" --format=s16le --rate=16000 --channels=1 --latency-msec=10 >"$raw" &
  local rec=$!
  sleep 0.3
  keys "$1"
  sleep 3
  kill "$rec"; wait "$rec" 2>/dev/null || true
  local peak
  peak=$(sox -t raw -r 16000 -e signed -b 16 -c 1 "$raw" -n stat 2>&1 | awk '/Maximum amplitude/ {print $3}')
  awk -v p="${peak:-0}" 'BEGIN { exit !(p > 0.02) }'
}

expect() { # expect NAME KEYS: the voice must be heard
  if heard_after "$2"; then echo "  $1: voice heard"; else fail "$1: nothing was said"; fi
}

read -r ring1 change1 <<<"${plan[0]}"
read -r ring2 change2 <<<"${plan[1]}"
[[ "$change1" == - ]] && change1=""
[[ "$change2" == - ]] && change2=""
echo "First customer: rings up '$ring1', change '$change1'"
expect "the order said again (A)" a
# A click on the ticket's Say It Again leaves the keyboard with the counter:
# the order is typed to whatever window has the keys now.
eval "$(xdotool getwindowgeometry --shell "$ticket" | sed 's/^/T_/')"
xdotool mousemove --window "$ticket" $((T_WIDTH / 4)) $((T_HEIGHT - 20)) click 1
sleep 4 # the order is said again
for ((i = 0; i < ${#ring1}; i++)); do xdotool key "${ring1:i:1}"; done
expect "Total: the total, and the customer pays" t
expect "a penny too many: let's count again" "${change1}po"
expect "the right change: that's right" "${change1}o"
echo "Second customer: rings up '$ring2', change '$change2'"
expect "Next Order: a new customer orders" n
keys "$ring2"
expect "Total" t
expect "right the first time" "${change2}o"

# Ctrl+Q in the middle of the count-up out loud: the voice stops at once,
# and the keys typed before it (faster than a child presses them, so still
# waiting behind the voice) count all the same, silently.
quit_start=$(date +%s%N)
xdotool windowfocus --sync "$wid" key ctrl+q
for _ in $(seq 300); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.05; done
kill -0 "$app_pid" 2>/dev/null && fail "Ctrl+Q did not end the program"
echo "  Ctrl+Q mid-sentence: the program ended $(( ($(date +%s%N) - quit_start) / 1000000 )) ms after the key"
app_pid=""
grep -qx "#Served 2" "$customers" || fail "tally: $(tr '\n' ' ' <"$customers")"
grep -qx "#RightFirstTime 1" "$customers" || fail "tally: $(tr '\n' ' ' <"$customers")"
[[ $(wc -l <"$XDG_CONFIG_HOME/zingaroo2a.txt") -eq 11 ]] || fail "the preferences file does not hold eleven lines"
echo "  tally kept: $(tr '\n' ' ' <"$customers")"
echo "PASS: two customers served end to end"
