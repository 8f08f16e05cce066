#!/usr/bin/env bash
# Writes the transcripts that the scripted end-to-end runs must give
# (tests/host/runs/NAME.jsonl) from what the orvo command gives now. Look at
# the difference before committing it: a test that is refreshed without
# looking proves nothing. BUILD names the build folder (default: build).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD:-build}
[ -f "$build/build.ninja" ] || cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
ninja -C "$build" orvo host_tests
ORVO_REFRESH_TRANSCRIPTS=1 "$build/tests/host_tests" --gtest_filter='Runs/ScriptedRuns.*'
git diff --stat -- tests/host/runs
