#!/usr/bin/env bash
# Sets everything up, builds Orvo and passes its tests: once normally and
# once with AddressSanitizer and UndefinedBehaviorSanitizer; then fuzzes
# every outside input for a bounded time (scripts/fuzz.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
jobs=$(( $(nproc) > 8 ? 8 : $(nproc) ))

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVO_WERROR=ON
ninja -C build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs"

cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DORVO_SANITIZE=ON
ninja -C build-asan -j "$jobs"
LSAN_OPTIONS=print_suppressions=0 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-asan --output-on-failure -j "$jobs"

./scripts/fuzz.sh
