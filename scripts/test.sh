#!/usr/bin/env bash
# Sets everything up on a fresh Debian 12 machine and runs every test: logic, drawing in a real
# window under Xvfb, and the real program driven end to end.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
scripts/install-packages.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -Wno-dev >/dev/null
cmake --build build
cd build
ctest --output-on-failure -j2
