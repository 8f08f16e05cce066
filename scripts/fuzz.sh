#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer, AddressSanitizer,
# UndefinedBehaviorSanitizer) and fuzzes each for a bounded time, several
# at once.
#
#   scripts/fuzz.sh [SECONDS [TARGET...]]
#
# SECONDS per target (default 30, or $FUZZ_SECONDS); TARGETs default to
# every file of fuzz/targets/. Each target starts from its committed corpus,
# fuzz/corpus/<target>/, and from what earlier runs found, kept in
# <build>/fuzz-corpus/<target>/ (the repository is not written). A crash, a
# failed check, a leak, a hang (over 10 s for one input) or running out of
# memory (2 GB) fails the run; the input is left in
# <build>/fuzz-artifacts/ and named, to be fixed and added to the
# committed corpus.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-${FUZZ_SECONDS:-30}}
shift || true
build=${FUZZ_BUILD:-build-fuzz}
build_jobs=$(( $(nproc) > 8 ? 8 : $(nproc) ))
parallel=$(( $(nproc) > 2 ? $(nproc) - 1 : 1 ))
targets=("$@")
if [ "${#targets[@]}" -eq 0 ]; then
  for f in fuzz/targets/*.cpp; do targets+=("$(basename "$f" .cpp)"); done
fi

CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DORVO_FUZZ=ON >/dev/null
ninja -C "$build" -j "$build_jobs" $(printf 'fuzz_%s ' "${targets[@]}")

export LSAN_OPTIONS="suppressions=$PWD/fuzz/lsan.supp"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
mkdir -p "$build/fuzz-artifacts" "$build/fuzz-logs"

run_target() {
  local t=$1 work="$build/fuzz-corpus/$1" log="$build/fuzz-logs/$1.log"
  mkdir -p "$work"
  "$build/fuzz/fuzz_$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$build/fuzz-artifacts/$t-" \
    "$work" "fuzz/corpus/$t" >"$log" 2>&1
}

# Up to $parallel targets at once, each one process.
declare -A pids=()
for t in "${targets[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$parallel" ]; do sleep 1; done
  run_target "$t" &
  pids[$t]=$!
done

passed=0 failed=0
for t in "${targets[@]}"; do
  log="$build/fuzz-logs/$t.log"
  if wait "${pids[$t]}"; then status=ok; passed=$((passed + 1)); else status=FAILED; failed=$((failed + 1)); fi
  runs=$(grep -o 'stat::number_of_executed_units: [0-9]*' "$log" | tail -1 | grep -o '[0-9]*$' || echo 0)
  printf 'fuzz %-12s %10s executions in %ss: %s\n' "$t" "${runs:-0}" "$seconds" "$status"
  if [ "$status" = FAILED ]; then
    grep -E 'check failed|ERROR|SUMMARY|^  ' "$log" | head -20 | sed 's/^/    /'
    grep -o 'Test unit written to .*' "$log" | sed 's/^/    /' || true
  fi
done
echo "fuzz: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
