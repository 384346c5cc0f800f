#!/usr/bin/env bash
# A private sound server in a runtime folder of its own, so that a test can
# freeze or break it without touching anyone else's sound.
#
# Kinds:
#   pulseaudio      PulseAudio with a null sink "zsink"
#   pipewire        PipeWire as Debian's desktop runs it: pipewire, wireplumber
#                   and pipewire-pulse on a private session bus, with a null
#                   sink "zsink"
#   pipewire-bare   pipewire and pipewire-pulse without a session manager: it
#                   accepts clients, but no stream ever starts (no sink)
#
# As a command it runs another command beside the server and stops the
# server afterwards; exit status 77 when the kind cannot be started here:
#   tools/sound-server.sh KIND COMMAND [ARGS...]
# The command may kill the server (as a crash or an update does) and have it
# started again, in the same runtime folder: SIGUSR1 to the process named by
# ZINGAROO_SOUND_SERVER_CONTROL stops whatever is left of it and starts it
# afresh; the file named by ZINGAROO_SOUND_SERVER_STATE then holds the number
# of starts on its first line and the server's processes on its second.
# Sourced, it gives start_sound_server KIND FOLDER and stop_sound_server.
#
# Both export XDG_RUNTIME_DIR and PULSE_RUNTIME_PATH (the clients' way to the
# server), ZINGAROO_SOUND_SERVER_PID (the process clients talk to, for
# kill -STOP), ZINGAROO_SOUND_SERVER_PIDS (all of the server's own processes)
# and, when there is one, ZINGAROO_TEST_SINK (the null sink; a low-latency
# reader keeps it at a short latency, as a desktop's would be).

sound_server_pids=()
ZINGAROO_SOUND_SERVER_PIDS=""

# The server's processes keep their settings and state (the cookie, the
# remembered default sink and stream targets) in a home of their own: nothing
# goes into the user's folders, and nothing one run remembers leaks into the
# next. (Through env, which becomes the command: a process started in the
# background keeps the process id the caller is given.)
_sound_server_env() { # folder: the assignments for env
  local home=$1/home
  mkdir -p "$home"
  _sound_server_home=(env "HOME=$home" "XDG_CONFIG_HOME=$home/.config" "XDG_STATE_HOME=$home/.local/state"
    "XDG_DATA_HOME=$home/.local/share" "XDG_CACHE_HOME=$home/.cache")
}

_sound_server_wait() { # tries, command...
  local n=$1
  shift
  for _ in $(seq "$n"); do "$@" >/dev/null 2>&1 && return 0; sleep 0.1; done
  return 1
}

start_sound_server() {
  local kind=$1 dir=$2 tool
  local -a tools
  case "$kind" in
    pulseaudio) tools=(pulseaudio pactl parec) ;;
    pipewire) tools=(pipewire wireplumber pipewire-pulse dbus-daemon pactl parec) ;;
    pipewire-bare) tools=(pipewire pipewire-pulse pactl) ;;
    *)
      echo "sound-server: unknown kind $kind" >&2
      return 2
      ;;
  esac
  for tool in "${tools[@]}"; do
    command -v "$tool" >/dev/null || {
      echo "sound-server: $tool is not installed" >&2
      return 77
    }
  done
  mkdir -p "$dir/run"
  chmod 700 "$dir/run"
  _sound_server_env "$dir"
  # What a killed server left behind would keep a new one from listening.
  rm -rf "$dir/run/bus" "$dir/run/pipewire-0" "$dir/run/pipewire-0.lock" "$dir/run/pulse"
  export XDG_RUNTIME_DIR="$dir/run" PULSE_RUNTIME_PATH="$dir/run/pulse"
  unset PULSE_SERVER PULSE_LATENCY_MSEC ZINGAROO_TEST_SINK PIPEWIRE_REMOTE
  case "$kind" in
    pulseaudio)
      "${_sound_server_home[@]}" pulseaudio --daemonize=no --exit-idle-time=-1 --use-pid-file=no --disallow-exit -n \
        --load=module-native-protocol-unix --load="module-null-sink sink_name=zsink rate=44100" \
        --log-level=error >"$dir/server.log" 2>&1 &
      sound_server_pids+=($!)
      ZINGAROO_SOUND_SERVER_PID=$!
      ZINGAROO_SOUND_SERVER_PIDS="$!"
      ;;
    pipewire | pipewire-bare)
      # PipeWire finds its clients' session through the bus, as on a desktop.
      "${_sound_server_home[@]}" dbus-daemon --session --nofork --nopidfile --address="unix:path=$dir/run/bus" >"$dir/dbus.log" 2>&1 &
      sound_server_pids+=($!)
      export DBUS_SESSION_BUS_ADDRESS="unix:path=$dir/run/bus"
      _sound_server_wait 50 test -S "$dir/run/bus"
      "${_sound_server_home[@]}" pipewire >"$dir/pipewire.log" 2>&1 &
      sound_server_pids+=($!)
      ZINGAROO_SOUND_SERVER_PIDS="$!"
      _sound_server_wait 50 test -S "$dir/run/pipewire-0"
      if [[ $kind == pipewire ]]; then
        "${_sound_server_home[@]}" wireplumber >"$dir/wireplumber.log" 2>&1 &
        sound_server_pids+=($!)
        ZINGAROO_SOUND_SERVER_PIDS+=" $!"
      fi
      "${_sound_server_home[@]}" pipewire-pulse >"$dir/server.log" 2>&1 &
      sound_server_pids+=($!)
      ZINGAROO_SOUND_SERVER_PID=$!
      ZINGAROO_SOUND_SERVER_PIDS+=" $!"
      ;;
  esac
  export ZINGAROO_SOUND_SERVER_PID ZINGAROO_SOUND_SERVER_PIDS ZINGAROO_SOUND_SERVER_KIND=$kind
  if ! _sound_server_wait 100 "${_sound_server_home[@]}" pactl info; then
    echo "sound-server: $kind did not answer" >&2
    return 77
  fi
  [[ $kind == pipewire-bare ]] && return 0
  if [[ $kind == pipewire ]]; then
    "${_sound_server_home[@]}" pactl load-module module-null-sink sink_name=zsink >/dev/null || return 77
  fi
  _sound_server_wait 50 "${_sound_server_home[@]}" pactl set-default-sink zsink || return 77
  # Without a low-latency reader the null sink runs at about two seconds of latency.
  "${_sound_server_home[@]}" parec -d zsink.monitor --latency-msec=10 --rate=8000 --channels=1 >/dev/null 2>&1 &
  sound_server_pids+=($!)
  export ZINGAROO_TEST_SINK=zsink
  sleep 2 # a fresh null sink settles to its low latency in a few seconds
  return 0
}

stop_sound_server() {
  local pid
  # A frozen server would not end on SIGTERM.
  for pid in "${sound_server_pids[@]}"; do kill -CONT "$pid" 2>/dev/null || true; done
  for pid in "${sound_server_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${sound_server_pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  sound_server_pids=()
  ZINGAROO_SOUND_SERVER_PIDS=""
}

if [[ "${BASH_SOURCE[0]}" == "$0" ]]; then
  set -uo pipefail
  kind=${1:?usage: sound-server.sh KIND COMMAND [ARGS...]}
  shift
  [[ $# -gt 0 ]] || {
    echo "usage: sound-server.sh KIND COMMAND [ARGS...]" >&2
    exit 2
  }
  work=$(mktemp -d)
  command_pid=""
  trap '[[ -n $command_pid ]] && kill "$command_pid" 2>/dev/null; stop_sound_server; rm -rf "$work"' EXIT
  trap 'exit 143' TERM INT
  start_sound_server "$kind" "$work"
  status=$?
  if [[ $status -ne 0 ]]; then
    echo "SKIP: no private $kind server here" >&2
    tail -5 "$work"/*.log >&2 2>/dev/null
    exit 77
  fi
  starts=1
  export ZINGAROO_SOUND_SERVER_CONTROL=$$ ZINGAROO_SOUND_SERVER_STATE="$work/state"
  printf '%s\n%s\n' "$starts" "$ZINGAROO_SOUND_SERVER_PIDS" >"$work/state"
  restart=0
  trap 'restart=1' USR1
  "$@" &
  command_pid=$!
  # Looked at every tenth of a second rather than waited on: a wait is not
  # always cut short by the request when the killed server's processes end
  # at the same moment, and the restart would then never come.
  while kill -0 "$command_pid" 2>/dev/null; do
    if [[ $restart -eq 1 ]]; then
      # Whatever the command left of the server goes; a new one starts in the
      # same runtime folder, as after an update.
      restart=0
      stop_sound_server
      if start_sound_server "$kind" "$work"; then
        starts=$((starts + 1))
        printf '%s\n%s\n' "$starts" "$ZINGAROO_SOUND_SERVER_PIDS" >"$work/state.new"
        mv "$work/state.new" "$work/state"
      else
        echo "sound-server: $kind did not start again" >&2
        tail -5 "$work"/*.log >&2 2>/dev/null
      fi
      continue
    fi
    sleep 0.1
  done
  wait "$command_pid"
  exit $?
fi
