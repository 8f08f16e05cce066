#!/usr/bin/env bash
# Makes the README's pictures, docs/tasklist.png, docs/desktop.png and
# docs/minimize-all.png, with the orvo command itself: docs/screenshots.orvo
# played on a fresh copy of the built-in desktop (in a temporary data
# folder, so that yours is left alone). BUILD names the build folder
# (default: build).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD:-build}
[ -f "$build/build.ninja" ] || cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
ninja -C "$build" orvo
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
XDG_DATA_HOME="$data" "$build/orvo" --script docs/screenshots.orvo > /dev/null
echo "docs/tasklist.png, docs/desktop.png and docs/minimize-all.png made"
