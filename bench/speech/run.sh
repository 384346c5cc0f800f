#!/usr/bin/env bash
# Speech figures: runs zbench_speech against a private sound server with a null
# sink (started and stopped here unless ZINGAROO_TEST_SINK names one already),
# and counts the WAV files the game opens while it starts. Prints, never fails.
#
# Usage: bench/speech/run.sh <folder with zbench_speech and zingaroo>
set -uo pipefail
bin=${1:?usage: run.sh <bin folder>}
work=$(mktemp -d)
source "$(dirname "$0")/../../tools/sound-server.sh"
cleanup() {
  stop_sound_server
  rm -rf "$work"
}
trap cleanup EXIT
export QT_QPA_PLATFORM=offscreen

if [[ -z "${ZINGAROO_TEST_SINK:-}" ]]; then
  start_sound_server pulseaudio "$work" || { echo "no private sound server could be started"; exit 0; }
  sleep 1 # the null sink settles to its low latency in about three seconds
fi

# Its home, and the game's below, are the run's own: a sound client writes
# its cookie into the home it finds.
mkdir -p "$work/home"
HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" "$bin/zbench_speech" "$ZINGAROO_TEST_SINK" 20

if [[ -x "$bin/zingaroo" ]] && command -v strace >/dev/null; then
  HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" timeout 3 \
    strace -f -e trace=openat,open -o "$work/strace.txt" "$bin/zingaroo" >/dev/null 2>&1
  echo "  WAV files opened while the game starts (strace, 3 s): $(grep -c '\.wav' "$work/strace.txt")"
fi
exit 0
