#!/usr/bin/env bash
# Builds and runs every benchmark, printing each figure next to its target. The frame and picture
# benchmarks open the real editor window (under Xvfb when there is no display) and read resources/
# from the root.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
scripts/install-packages.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -Wno-dev >/dev/null
cmake --build build
for benchmark in build/benchmarks/*_benchmark; do
  echo "== $(basename "$benchmark")"
  if [[ "$(basename "$benchmark")" =~ ^(frame|picture)_benchmark$ ]]; then
    xvfb-run -a -s "-screen 0 3840x2160x24 -noreset" "$benchmark" "$@"
  else
    "$benchmark" "$@"
  fi
done
