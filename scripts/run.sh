#!/usr/bin/env bash
# Sets everything up, builds the program in release mode and starts its window. Where there is no
# display to show it on, it says so and fails.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DOSTREL_TESTS=ON
cmake --build build/release -j "$(nproc)" --target ostrel
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "run.sh: the program is built (build/release/ostrel), but there is no display to show its window on:" >&2
  echo "neither DISPLAY nor WAYLAND_DISPLAY is set. Run this from a desktop session, or see the pages" >&2
  echo "with 'bash scripts/screenshots.sh' (pictures in build/screenshots/)." >&2
  exit 1
fi
exec build/release/ostrel "$@"
