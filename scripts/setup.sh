#!/usr/bin/env bash
# Installs what the project needs (when missing) and builds it into build/.
# Sourced by ./play (SETUP_FOR=play: only what building and playing need) and
# ./test (also the test tools, and the tests and benchmarks built).
set -euo pipefail

PLAY_PACKAGES=(
  build-essential cmake pkg-config
  libsdl2-dev libcairo2-dev libpango1.0-dev libfontconfig-dev libx11-dev
  # The music's General MIDI sounds: TimGM6mb, small (6 MB) yet complete, and
  # a plain .sf2 that FluidSynth reads without the sf3 decoder.
  libfluidsynth-dev timgm6mb-soundfont
  fonts-ipafont-gothic fonts-ipafont-mincho
)
TEST_PACKAGES=(
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth xdotool x11-utils imagemagick sndfile-programs python3
  desktop-file-utils appstream
)
SETUP_FOR=${SETUP_FOR:-test}
PACKAGES=("${PLAY_PACKAGES[@]}")
[ "$SETUP_FOR" = play ] || PACKAGES+=("${TEST_PACKAGES[@]}")

missing=()
for package in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' || missing+=("$package")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  as_root=()
  [ "$(id -u)" -eq 0 ] || as_root=(sudo)
  "${as_root[@]}" apt-get update -q
  DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -q "${missing[@]}"
fi

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD="$ROOT/build"
JOBS=$(nproc)
if [ "$SETUP_FOR" = play ]; then
  cmake -S "$ROOT" -B "$BUILD" -DCMAKE_BUILD_TYPE=Release -DPICORATTA_TESTS=OFF >/dev/null
else
  cmake -S "$ROOT" -B "$BUILD" -DCMAKE_BUILD_TYPE=Release -DPICORATTA_TESTS=ON >/dev/null
fi
cmake --build "$BUILD" -j "$JOBS"
