#!/usr/bin/env bash
# Installs the Debian packages the game needs (with --test also what the tests
# need, with --clips what making and checking the voice clips needs,
# with --bench what the benchmarks need), then configures and builds
# into build/. Safe to run again: it installs only what is missing and
# rebuilds only what changed.
set -euo pipefail
cd "$(dirname "$0")/.."

runtime_pkgs=(cmake ninja-build g++ qt6-base-dev qt6-multimedia-dev libpulse-dev fonts-liberation)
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

# The test command treats compiler warnings as errors; a player's build does not.
werror=OFF
[[ "${1:-}" == --test ]] && werror=ON
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZINGAROO_WERROR="$werror" >/dev/null
cmake --build build -j"$(nproc)"
