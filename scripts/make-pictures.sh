#!/usr/bin/env bash
# Repaints every picture under resources/, and the program's icon under data/icons/, with the painter
# in tools/. The pictures are committed, so
# the editor never needs this; run it after changing the painter, then commit the pictures with it
# (the pictures test fails while the committed files differ from what the painter makes).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
if [ ! -f build/CMakeCache.txt ]; then
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -Wno-dev >/dev/null
fi
cmake --build build --target make_pictures
build/tools/make_pictures resources data/icons
