#!/usr/bin/env bash
# Sets everything up on a fresh Debian 12 machine and runs every test. The first stage builds the
# program (Release, the default compiler) and runs every test: logic, drawing in a real window under
# Xvfb, the real program driven end to end, the command line, the maps, the install and the package.
# The second stage builds the logic alone with clang, AddressSanitizer, UndefinedBehaviorSanitizer and
# libFuzzer's coverage, and runs the logic's tests there, with the world file fuzzer for 20 seconds.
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

# The second stage builds what it runs only: the logic's libraries, their tests (the pictures test
# among them) and the fuzzer; no program, no window, no benchmarks and no sample town preview.
CC=clang CXX=clang++ cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DBRINDLEWICK_SANITIZE=ON -DBRINDLEWICK_FUZZ=ON -DBRINDLEWICK_PROGRAM=OFF -DBRINDLEWICK_BENCHMARKS=OFF \
  -DBRINDLEWICK_TOOLS=OFF -Wno-dev >/dev/null
cmake --build build-sanitize
(cd build-sanitize && ctest --output-on-failure -j2) || status=1

exit $status
