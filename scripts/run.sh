#!/usr/bin/env bash
# Sets everything up, builds in release mode and runs what the program has so far. The window
# comes with the application layer; until then this runs the benchmarks.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DOSTREL_TESTS=ON
cmake --build build/release -j "$(nproc)"
status=0
for b in build/release/bench/*; do
  [ -x "$b" ] && [ -f "$b" ] || continue
  echo "== $(basename "$b")"
  "$b" || status=1
done
exit $status
