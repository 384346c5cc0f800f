#!/usr/bin/env bash
# Installs the Debian packages the game needs (with --test also what the tests
# need, with --clips what making and checking the voice clips needs,
# with --bench what the benchmarks need), then configures and builds
# into build/: the game alone, or with --test and --bench everything. Safe to
# run again: it installs only what is missing and rebuilds only what changed.
set -euo pipefail
cd "$(dirname "$0")/.."

# qt6-charts-dev finds its OpenGL module only with libqt6opengl6-dev, which it does not pull in.
runtime_pkgs=(cmake ninja-build g++ qt6-base-dev qt6-multimedia-dev qt6-charts-dev libqt6opengl6-dev libqt6sql6-sqlite libpulse-dev fonts-liberation)
test_pkgs=(pulseaudio pulseaudio-utils poppler-utils xvfb xauth xdotool imagemagick sox x11-utils desktop-file-utils appstream dpkg-dev file lintian weston qt6-wayland clang libclang-rt-dev clang-format pipewire pipewire-pulse wireplumber dbus locales x11-xkb-utils xfwm4 qt6-gtk-platformtheme gnome-themes-extra fonts-dejavu-core fonts-noto-core)

# Making and checking the voice clips (tools/make-clips.sh, tools/check-clips.sh):
# the flite voice they are spoken with and the recogniser that hears them.
clip_pkgs=(flite pocketsphinx pocketsphinx-en-us)

# The benchmarks also trace and talk to the X server themselves.
bench_pkgs=(strace libx11-dev libxdamage-dev)

want=("${runtime_pkgs[@]}")
case "${1:-}" in
  --test) want+=("${test_pkgs[@]}") ;;
  --bench) want+=("${test_pkgs[@]}" "${bench_pkgs[@]}") ;;
  --clips) want+=("${clip_pkgs[@]}") ;;
esac

missing=()
for p in "${want[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if ((${#missing[@]})); then
  sudo=()
  if [[ $(id -u) -ne 0 ]]; then sudo=(sudo); fi
  apt_get=("${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600)
  echo "Installing: ${missing[*]}"
  # The package lists may be missing or stale on a fresh machine.
  if ! "${apt_get[@]}" install -y --no-install-recommends "${missing[@]}"; then
    "${apt_get[@]}" update
    "${apt_get[@]}" install -y --no-install-recommends "${missing[@]}"
  fi
fi

# The play command and the test command share build/ with the same settings,
# so neither rebuilds what the other built: the play command builds the game
# alone, the test command everything. A warning is an error in a folder the
# test command sets up first (CI's fresh clone); a player's build never
# fails on one. Where the play command set the folder up, the test command
# fails on any warning its build prints, and the sanitizer build, always
# strict, compiles everything again anyway.
configure=(-G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo)
if [[ ! -f build/CMakeCache.txt ]]; then
  werror=OFF
  [[ "${1:-}" == --test ]] && werror=ON
  configure+=(-DZINGAROO_WERROR="$werror")
fi
cmake -S . -B build "${configure[@]}" >/dev/null
case "${1:-}" in
  --test | --bench)
    log=$(mktemp)
    trap 'rm -f "$log"' EXIT
    cmake --build build -j"$(nproc)" 2>&1 | tee "$log"
    if grep -q 'warning:' "$log"; then
      echo "The build printed compiler warnings (above); the tests need a build without any." >&2
      exit 1
    fi
    ;;
  *) cmake --build build -j"$(nproc)" --target zingaroo zclips ;;
esac
