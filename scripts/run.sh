#!/usr/bin/env bash
# Sets everything up, builds the orvo command and runs it on the built-in
# desktop, in a window. Arguments go to orvo (for example a point: 300 200).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
jobs=$(( $(nproc) > 8 ? 8 : $(nproc) ))
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
ninja -C build -j "$jobs" orvo
echo "orvo: in the window, Ctrl+Esc or a double-click on the desktop brings the task list" \
  "back; closing the window ends Windows (orvo --help lists every key)"
exec ./build/orvo "$@"
