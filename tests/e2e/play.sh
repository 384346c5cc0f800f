#!/usr/bin/env bash
# Plays one order on the real program as a player would: a private X display,
# real mouse clicks and keys, the voice listened to on the test sound server's
# null sink. Then starts it again with prepared preferences.
# With --compare-locale it plays a payment instead, once under the C locale
# and once under the given language (a decimal-comma one such as
# de_DE.UTF-8), and checks both show the same figures and say the same.
# With --money KEYS (GBP,CAD …) it plays a whole order with each of those
# moneys chosen in the money file, and listens to each step.
# Usage: play.sh PATH/TO/zingaroo [--compare-locale LOCALE | --money KEYS]   (exit 77: skipped)
set -euo pipefail
program=$(readlink -f "$1")
compare_locale=""
moneys=""
if [[ "${2:-}" == --compare-locale ]]; then
  compare_locale=${3:?--compare-locale needs a locale name}
elif [[ "${2:-}" == --money ]]; then
  moneys=${3:?--money needs money keys such as GBP,CAD}
fi
source "$(dirname "$0")/../support/harness.sh"
require_tools Xvfb xdotool xdpyinfo sox parec ${compare_locale:+import}
if [[ -n "$compare_locale" ]]; then
  # The build generates it into a folder of its own, which LOCPATH names.
  if LC_ALL=$compare_locale locale 2>&1 >/dev/null | grep -q .; then
    why="the locale $compare_locale could not be generated (the build makes it from the locales package)"
    [[ -n "${ZINGAROO_REQUIRE_TEST_LOCALES:-}" ]] && { echo "FAIL: $why"; exit 1; }
    echo "SKIP: $why"
    exit 77
  fi
fi
require_sound_server
begin_work

start_private_display "$work/xvfb.log" || fail "Xvfb did not start"

private_home "$work/home"
prefs="$XDG_CONFIG_HOME/zingaroo2a.txt"

start_game() { # [LOCALE]: the program's LC_ALL, else the caller's settings
  if [[ -n "${1:-}" ]]; then
    LC_ALL=$1 "$program" >"$work/app.log" 2>&1 &
  else
    "$program" >"$work/app.log" 2>&1 &
  fi
  app_pid=$!
  wid=$(wait_window GUI) || wid=""
  if [[ -z "$wid" ]]; then
    sed 's/^/  program: /' "$work/app.log"
    fail "the counter window did not appear"
  fi
  eval "$(xdotool getwindowgeometry --shell "$wid")"
  # The content area (683 x 590) sits below the menu bar.
  ox=$X
  oy=$((Y + HEIGHT - 590))
}

# Clicks at a point of the content area and reports whether the voice spoke
# within the next two and a half seconds.
heard_after_click() {
  local x=$1 y=$2 raw="$work/rec.raw"
  parec -d "$ZINGAROO_TEST_SINK.monitor" --format=s16le --rate=16000 --channels=1 --latency-msec=10 >"$raw" &
  local rec=$!
  sleep 0.3
  xdotool mousemove $((ox + x)) $((oy + y)) click 1
  sleep 2.5
  kill "$rec"; wait "$rec" 2>/dev/null || true
  local peak
  peak=$(sox -t raw -r 16000 -e signed -b 16 -c 1 "$raw" -n stat 2>&1 | awk '/Maximum amplitude/ {print $3}')
  awk -v p="${peak:-0}" 'BEGIN { exit !(p > 0.02) }'
}

expect() { # expect yes|no NAME X Y
  local want=$1 name=$2
  if heard_after_click "$3" "$4"; then got=yes; else got=no; fi
  echo "  $name: voice heard: $got"
  [[ "$got" == "$want" ]] || fail "$name: expected voice heard: $want"
}

quit_game() {
  xdotool mousemove $((ox + 600)) $((oy + 20))
  xdotool windowfocus --sync "$wid" key ctrl+q
  for _ in $(seq 100); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$app_pid" 2>/dev/null && fail "Ctrl+Q did not end the program"
  wait "$app_pid" 2>/dev/null || true
  app_pid=""
}

click() { # click X Y: a press whose figures are looked at, not listened to
  xdotool mousemove $((ox + $1)) $((oy + $2)) click 1
  sleep 0.3
}

# The amount due and the payment row (amount paid, OK, change) as pixels,
# taken once the window has stopped changing, kept from the first run and
# compared with it in the second.
shot=0
snapshot() { # snapshot STEP
  local part box file
  shot=$((shot + 1))
  for part in "due 209x53+$((ox + 304))+$((oy + 84))" "paid 443x42+$((ox + 169))+$((oy + 466))"; do
    box=${part#* }
    file="$work/$run-$shot-${part%% *}.rgb"
    import -window root -crop "$box" -depth 8 "rgb:$file"
    for _ in $(seq 50); do
      sleep 0.2
      import -window root -crop "$box" -depth 8 "rgb:$file.again"
      cmp -s "$file" "$file.again" && break
      mv "$file.again" "$file"
    done
    if [[ $run != C ]] && ! cmp -s "$work/C-$shot-${part%% *}.rgb" "$file"; then
      fail "$1: the ${part%% *} figures under LC_ALL=$run differ from those under C"
    fi
  done
}

# Burger, Burger, Fries, Total ($0.42); a quarter does not cover it, the exact
# amount does, and a dollar more comes back as change. The money texts are
# read back by the game at every step, so a reading that follows the desktop's
# decimal comma shows other figures or stays silent.
play_payment() { # play_payment LOCALE; C first
  run=$1 shot=0
  rm -f "$prefs"
  start_game "$1"
  echo "Payment under LC_ALL=$1:"
  sleep 3 # the null sink settles
  expect yes "Burger" 346 195
  expect yes "Burger again" 346 195
  expect yes "Fries" 346 261
  expect yes "Total" 598 261
  click 203 547 # $.25
  expect no "OK with \$0.25 paid" 352 487
  snapshot "OK with \$0.25 paid"
  for x in 257 311 364 364; do click "$x" 547; done # $.10 $.05 $.01 $.01
  snapshot "the exact \$0.42 paid"
  expect yes "OK with the exact \$0.42 paid" 352 487
  snapshot "OK with the exact \$0.42 paid"
  click 95 547 # $1
  expect yes "OK with \$1.42 paid" 352 487
  snapshot "OK with \$1.42 paid"
  quit_game
}

# Burger, Burger, Fries, Total, the largest note, OK and Next Order with
# another family's money: the counter takes it and the voice says each step.
if [[ -n "$moneys" ]]; then
  for key in ${moneys//,/ }; do
    rm -f "$prefs"
    echo "#Money $key" >"$XDG_CONFIG_HOME/zingaroo-money.txt"
    start_game
    echo "A whole order with the money $key:"
    sleep 3 # the null sink settles
    expect yes "Burger" 346 195
    expect yes "Burger again" 346 195
    expect yes "Fries" 346 261
    expect yes "Total" 598 261
    expect no "the largest note" 41 547
    expect yes "OK (change)" 352 487
    expect yes "Next Order" 598 328
    quit_game
    grep -qx "#Money $key" "$XDG_CONFIG_HOME/zingaroo-money.txt" || fail "the money file lost the choice $key"
    [[ $(wc -l <"$prefs") -eq 11 ]] || fail "the preferences file does not hold eleven lines"
  done
  echo "PASS: whole orders played with $moneys"
  exit 0
fi

if [[ -n "$compare_locale" ]]; then
  play_payment C
  play_payment "$compare_locale"
  echo "PASS: the same figures and the same voice under C and $compare_locale"
  exit 0
fi

echo "First start, default preferences; one whole order:"
start_game
sleep 3 # the null sink settles
expect yes "Burger" 346 195
expect yes "Burger again" 346 195
expect yes "Fries" 346 261
expect yes "Total" 598 261
expect no "\$1 bill" 95 547
expect no "\$.01 coin" 364 547
expect yes "OK (change)" 352 487
expect yes "Next Order" 598 328

quit_game
echo "  Ctrl+Q ended the program"
[[ $(wc -l <"$prefs") -eq 11 ]] || fail "the preferences file does not hold eleven lines"
head -n 1 "$prefs" | grep -qx "#Window1Position $Y,$X" || fail "saved position: $(head -n 1 "$prefs"), window was at $X,$Y"
echo "  preferences saved: $(head -n 1 "$prefs")"

echo "Second start with prepared preferences:"
{
  echo "#Window1Position 100,50"
  for n in 1 2 3 4 5 6 7 8; do echo "#Item$n 20"; done
  echo "#SoundFlag SoundOff"
  echo "#SaleFlag SaleOn"
} >"$prefs"
start_game
[[ "$X,$Y" == "50,100" ]] || fail "window at $X,$Y, expected left 50, top 100"
echo "  window placed at left 50, top 100"
expect no "Burger with sound off" 346 195
xdotool windowfocus --sync "$wid" key ctrl+q
for _ in $(seq 100); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$app_pid" 2>/dev/null && fail "Ctrl+Q did not end the program"
app_pid=""
grep -qx "#SaleFlag SaleOn" "$prefs" || fail "the sale switch was not kept"
echo "PASS: one order played end to end"
