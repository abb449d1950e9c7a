#!/usr/bin/env bash
# Renders every page offscreen, with a fixture workspace, at phone portrait (360x640), phone
# landscape (640x360) and desktop (1280x800) size into build/screenshots/.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DOSTREL_TESTS=ON
cmake --build build/release -j "$(nproc)" --target ui_screenshots
out=build/screenshots
mkdir -p "$out"
status=0
for run in "360x640 mobile" "640x360 mobile" "1280x800 desktop"; do
  set -- $run
  QT_QPA_PLATFORM=offscreen build/release/tests/ui_screenshots "$out" "$1" "$2" || status=1
done
echo "Screenshots in $out/"
exit $status
