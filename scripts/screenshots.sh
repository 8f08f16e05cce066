#!/usr/bin/env bash
# Makes the README's pictures with the orvo command itself:
# docs/tasklist.png, docs/desktop.png and docs/minimize-all.png from
# docs/screenshots.orvo played on a fresh copy of the built-in desktop (in a
# temporary data folder, so that yours is left alone); docs/icons.png:
# docs/icons.orvo played on docs/icons.json (the built-in applications, all
# minimized) beside that copy's drive C; and the animation docs/tasklist.gif
# from docs/animation.orvo, on a fresh copy again. BUILD names the build
# folder (default: build).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD:-build}
[ -f "$build/build.ninja" ] || cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
ninja -C "$build" orvo
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
XDG_DATA_HOME="$data" "$build/orvo" --script docs/screenshots.orvo > /dev/null
cp docs/icons.json "$data/orvo/icons.json"
"$build/orvo" --desktop "$data/orvo/icons.json" --script docs/icons.orvo 320 40 > /dev/null || [ $? -eq 3 ]
rm -rf "$data"/orvo
XDG_DATA_HOME="$data" "$build/orvo" --script docs/animation.orvo --animation docs/tasklist.gif \
  -- 250 150 > /dev/null
echo "docs/tasklist.png, docs/desktop.png, docs/minimize-all.png, docs/icons.png and docs/tasklist.gif made"
