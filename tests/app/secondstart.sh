#!/usr/bin/env bash
# One game at a time: the real program on a private X display with a window
# manager. A second start while the game runs ends at once with status 0 and
# brings the running counter to the front; there is still one counter. A lock
# and socket left by a copy that was killed do not stop the next start. A
# runtime folder that is not a folder does not let a second game in.
# Usage: secondstart.sh PATH/TO/zingaroo     (exit 77: skipped)
set -euo pipefail
program=$(readlink -f "$1")
source "$(dirname "$0")/../support/harness.sh"
require_tools Xvfb xfwm4 dbus-daemon xdotool xprop xdpyinfo xmessage
begin_work

start_private_display "$work/xvfb.log" || fail "Xvfb did not start"
start_window_manager "$work/wm" || fail "the window manager did not start"
private_home "$work/home"
export XDG_RUNTIME_DIR="$work/run"
mkdir -p "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
printf '#Window1Position 70,10\n#SoundFlag SoundOff\n' >"$XDG_CONFIG_HOME/zingaroo2a.txt"

counters() { xdotool search --onlyvisible --name '^GUI$' 2>/dev/null | wc -l; }
active() { xprop -root _NET_ACTIVE_WINDOW | sed -n 's/.*# \(0x[0-9a-f]*\).*/\1/p'; }
start_first() {
  "$program" >"$work/first.log" 2>&1 &
  first=$!
  pids+=($first)
  wid=$(wait_window GUI) || { cat "$work/first.log"; fail "the counter did not appear"; }
}

start_first
# Something else comes to the front, covering the counter.
xmessage -geometry 700x600+0+0 -name other -title other "another window" >/dev/null 2>&1 &
pids+=($!)
other=$(wait_window other) || fail "the other window did not appear"
xdotool windowactivate --sync "$other" 2>/dev/null || true
[[ "$(active)" != "$(printf '0x%x' "$wid")" ]] || fail "the counter was still the active window"

echo "A second start while the game runs:"
status=0
timeout 20 "$program" >"$work/second.log" 2>&1 || status=$?
echo "  second start ended with status $status"
[[ $status -eq 0 ]] || { cat "$work/second.log"; fail "the second start ended with $status"; }
for _ in $(seq 50); do [[ "$(active)" == "$(printf '0x%x' "$wid")" ]] && break; sleep 0.1; done
echo "  active window $(active), the counter is $(printf '0x%x' "$wid"); counters: $(counters)"
[[ "$(active)" == "$(printf '0x%x' "$wid")" ]] || fail "the running counter did not come to the front"
[[ "$(counters)" -eq 1 ]] || fail "more than one counter"
kill -0 "$first" || fail "the running game ended"

echo "A start after the game was killed (lock and socket left behind):"
kill -9 "$first"
wait "$first" 2>/dev/null || true
ls "$XDG_RUNTIME_DIR" | grep -q 'zingaroo-.*\.lock' || fail "no lock file was left to try the start against"
start_first
echo "  the counter appeared; counters: $(counters)"
[[ "$(counters)" -eq 1 ]] || fail "more than one counter"
kill "$first"
wait "$first" 2>/dev/null || true
[[ -z "$(ls "$XDG_RUNTIME_DIR")" ]] || fail "left behind: $(ls "$XDG_RUNTIME_DIR")"

echo "A runtime folder that is not a folder: the temporary folder serves instead."
export XDG_RUNTIME_DIR="$work/not-a-folder" TMPDIR="$work/tmp"
touch "$XDG_RUNTIME_DIR"
mkdir -p "$TMPDIR"
start_first
status=0
timeout 20 "$program" >"$work/second.log" 2>&1 || status=$?
echo "  second start ended with status $status; counters: $(counters)"
[[ $status -eq 0 ]] || { cat "$work/second.log"; fail "the second start ended with $status"; }
[[ "$(counters)" -eq 1 ]] || fail "more than one counter"
kill "$first"
wait "$first" 2>/dev/null || true
# (Qt makes a runtime folder of its own there.)
! ls "$TMPDIR" | grep zingaroo- || fail "left behind in the temporary folder"
echo "PASS"
