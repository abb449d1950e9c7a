#!/usr/bin/env bash
# Sets everything up, builds in release mode and runs every benchmark under bench/; each ends with a
# line `ratio R`.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DOSTREL_TESTS=ON
cmake --build build/release -j "$(nproc)"
status=0
for b in build/release/bench/*; do
  [ -x "$b" ] && [ -f "$b" ] || continue
  echo "== $(basename "$b")"
  QT_QPA_PLATFORM=offscreen "$b" || status=1
done
exit $status
