#!/usr/bin/env bash
# Sets everything up, builds with AddressSanitizer and UndefinedBehaviorSanitizer, runs each fuzzing
# harness for a bounded time, then runs every test through CTest.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
jobs=$(nproc)
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DOSTREL_SANITIZE=ON -DOSTREL_BENCH=OFF
cmake --build build/test -j "$jobs"
bash scripts/run-fuzzers.sh "${OSTREL_FUZZ_SECONDS:-60}"
# Last, so that CTest's summary closes the output.
ctest --test-dir build/test --output-on-failure -j "$jobs"
