#!/usr/bin/env bash
# Sets everything up on a fresh Debian 12 machine (packages, raylib, the build) and starts the editor.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
# A town file named is taken from the folder the script was started in.
arguments=()
for argument in "$@"; do
  if [[ "$argument" == -* || "$argument" == /* ]]; then arguments+=("$argument"); else arguments+=("$PWD/$argument"); fi
done
cd "$root"
scripts/install-packages.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -Wno-dev >/dev/null
cmake --build build --target brindlewick
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display found. To run without one:  xvfb-run -a scripts/start.sh" >&2
  exit 1
fi
# The editor reads resources/ and writes saves/ relative to its working folder: the repository root.
exec ./build/brindlewick "${arguments[@]}"
