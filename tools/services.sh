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

stop_started() {
  local pid
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
}
