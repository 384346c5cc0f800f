#!/usr/bin/env bash
# Sets up, builds (warnings as errors) and runs every test headless. It brings
# up the shared private PulseAudio server with a null sink and stops it
# afterwards; tests that need another server, a display or a compositor start
# their own.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh --test

export QT_QPA_PLATFORM=offscreen
# The build above generated the decimal-comma locales: their runs must not skip here.
export ZINGAROO_REQUIRE_TEST_LOCALES=1
runtime_dir=$(mktemp -d)
chmod 700 "$runtime_dir"
# The tests run with a home folder of their own, so none of them can touch the
# user's settings; anything found in it at the end was written by a test or a
# helper that should have used a folder of its own, and fails the run.
test_home="$runtime_dir/tests-home"
mkdir -p "$test_home"
in_test_home() {
  env -u XDG_CONFIG_HOME -u XDG_DATA_HOME -u XDG_STATE_HOME -u XDG_CACHE_HOME HOME="$test_home" "$@"
}
pids=()
source tools/services.sh
cleanup() {
  stop_started
  rm -rf "$runtime_dir"
}
trap cleanup EXIT

# A private sound server: tests that play real sound record its null sink.
# (The tests that freeze or break a server start one of their own.)
source tools/sound-server.sh
if ! start_sound_server pulseaudio "$runtime_dir"; then
  echo "note: no sound server could be started; the real-sound tests will skip" >&2
fi
pids+=("${sound_server_pids[@]}")

status=0
(cd build && in_test_home ctest --output-on-failure -j"$(nproc)" -LE sound "$@") || status=1

# The sound tests below mostly wait on real time (servers stopped for seconds,
# sentences played out), leaving the cores idle: meanwhile the sanitizer build
# and the fuzz targets' short runs use them, at the lowest priority so that
# the sound tests get the processor whenever they want it. Each runs in a
# process group of its own, which the exit trap stops if the run ends early.
background=()
stop_background() {
  local pid
  for pid in "${background[@]}"; do kill -- -"$pid" 2>/dev/null || true; done
  for pid in "${background[@]}"; do wait "$pid" 2>/dev/null || true; done
}
trap 'stop_background; cleanup' EXIT
# The same suite again later, built with AddressSanitizer and
# UndefinedBehaviorSanitizer: any report fails the run.
setsid nice -n 19 bash -c 'cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g1 \
  -DZINGAROO_SANITIZE=ON -DZINGAROO_WERROR=ON >/dev/null && cmake --build build-asan -j"$(nproc)"' \
  >"$runtime_dir/asan-build.log" 2>&1 &
asan_build=$!
background+=("$asan_build")
# The fuzz targets (clang, libFuzzer) each run briefly from the kept corpus.
setsid nice -n 19 tools/fuzz.sh --smoke --build build-fuzz >"$runtime_dir/fuzz.log" 2>&1 &
fuzz=$!
background+=("$fuzz")

# The tests that take a private sound server away and start it again get one
# more try: now and then the restarted server is not up within the test's
# bound on a busy machine (a fault of the program fails both tries).
(cd build && in_test_home ctest --output-on-failure -L sound --repeat until-pass:2 "$@") || status=1

echo "== fuzz smoke runs"
wait "$fuzz" || status=1
cat "$runtime_dir/fuzz.log"
echo "== the sanitizer build"
if ! wait "$asan_build"; then
  cat "$runtime_dir/asan-build.log"
  echo "FAIL: the sanitizer build" >&2
  exit 1
fi
background=()

export ASAN_OPTIONS=detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1
export LSAN_OPTIONS="suppressions=$PWD/tools/sanitizer.supp:print_suppressions=0"
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
echo "== the same tests under AddressSanitizer and UndefinedBehaviorSanitizer"
# The tests that record real sound run last and one by one; under the
# sanitizers' slowdown on a busy machine a recording now and then loses a
# clip, so a failed one gets one more try here (a fault of the program fails
# both; the normal build above gives them no second try).
(cd build-asan && in_test_home ctest --output-on-failure -j"$(nproc)" -LE "nosan|packaging|sound" "$@") || status=1
(cd build-asan && in_test_home ctest --output-on-failure -L sound -LE nosan --repeat until-pass:2 "$@") || status=1

if [[ -n "$(find "$test_home" -mindepth 1 -print -quit)" ]]; then
  echo "FAIL: the tests wrote into the home folder they were given:" >&2
  find "$test_home" -mindepth 1 >&2
  status=1
fi

exit "$status"
