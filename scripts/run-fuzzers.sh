#!/usr/bin/env bash
# Builds the libFuzzer harnesses with clang under ASan+UBSan and runs each for the given seconds,
# all at once. A crash, leak or sanitizer report fails the run; the input is left in build/fuzz/findings.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
# libFuzzer reads a time limit of 0 as "no limit": 0 here means no fuzzing at all.
[ "$seconds" -gt 0 ] 2>/dev/null || { echo "fuzzing skipped"; exit 0; }
ls fuzz/*_fuzz.cpp >/dev/null 2>&1 || { echo "no fuzzing harnesses"; exit 0; }
CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DOSTREL_FUZZ=ON
# Only the harnesses and what they link: the GUI and the program are not fuzzed.
targets=()
for src in fuzz/*_fuzz.cpp; do targets+=("$(basename "$src" .cpp)"); done
cmake --build build/fuzz -j "$(nproc)" --target "${targets[@]}"
mkdir -p build/fuzz/findings
pids=()
for src in fuzz/*_fuzz.cpp; do
  name=$(basename "$src" .cpp)
  work=build/fuzz/corpus/$name
  mkdir -p "$work" "fuzz/corpus/$name"
  ( ./build/fuzz/fuzz/"$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -artifact_prefix=build/fuzz/findings/"$name"- "$work" "fuzz/corpus/$name" \
      > build/fuzz/"$name".log 2>&1 \
    && echo "fuzz $name: clean" ) || { echo "fuzz $name: FAILED"; tail -40 build/fuzz/"$name".log; exit 1; } &
  pids+=($!)
done
status=0
for pid in "${pids[@]}"; do wait "$pid" || status=1; done
exit $status
