#!/usr/bin/env bash
# Sets everything up on a fresh Debian 12 machine and runs every test: logic, drawing in a real
# window under Xvfb, and the real program driven end to end. A second stage builds the program's code
# with clang, AddressSanitizer and UndefinedBehaviorSanitizer, and runs the whole suite again there,
# with the world file fuzzer (about a minute) on top.
# Exits non-zero when either stage fails. The second stage runs even when tests of the first failed,
# so that one run shows both; a build that fails stops the script at once.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
scripts/install-packages.sh
status=0

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -Wno-dev >/dev/null
cmake --build build
(cd build && ctest --output-on-failure -j2) || status=1

# The second stage builds what it runs only: the program, its tests (the pictures test among them) and
# the fuzzer; no benchmarks, no picture painter and no sample town preview.
CC=clang CXX=clang++ cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DBRINDLEWICK_SANITIZE=ON -DBRINDLEWICK_FUZZ=ON -DBRINDLEWICK_BENCHMARKS=OFF -DBRINDLEWICK_TOOLS=OFF -Wno-dev >/dev/null
cmake --build build-sanitize
(cd build-sanitize && ctest --output-on-failure -j2) || status=1

exit $status
