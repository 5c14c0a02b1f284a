#!/usr/bin/env bash
# Builds Brindlewick's Debian package, brindlewick_<version>_<architecture>.deb, and prints the folder
# it is in (the one line on the standard output; progress goes to the error stream).
#
#   scripts/package.sh [--build-dir DIR] [--output DIR]
#
# On a fresh Debian 12 machine, from a clone of the repository: installs the Debian packages it needs
# (scripts/install-packages.sh), builds the program in build-package/ (Release, with raylib built from
# Debian's source package and linked statically, in build/deps/ as the normal build does, or in
# BRINDLEWICK_DEPS_DIR), installs it into a staging folder under /usr with cmake --install, takes the
# package's dependencies from dpkg-shlibdeps, and builds the package with dpkg-deb, owned by root.
# The version is the CMake project's VERSION, which the first entry of data/debian/changelog must
# name; data/debian/copyright goes in as the package's copyright file (DEP-5).
#
#   --build-dir DIR   package the program of a build tree already configured (Release, without the
#                     sanitizers), built first if it is not up to date; the package test uses its own
#   --output DIR      put the package in DIR (default: deb/ in the build tree)
#
# BRINDLEWICK_MAINTAINER sets the package's Maintainer field.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

build_dir=
output=
while [ $# -gt 0 ]; do
  case $1 in
    --build-dir) build_dir=${2:?--build-dir needs a folder}; shift 2 ;;
    --output) output=${2:?--output needs a folder}; shift 2 ;;
    *) echo "usage: scripts/package.sh [--build-dir DIR] [--output DIR]" >&2; exit 2 ;;
  esac
done

scripts/install-packages.sh >&2

if [ -z "$build_dir" ]; then
  build_dir=$root/build-package
  # An installed raylib is not looked for: the one built here is static, so the package needs none.
  cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBRINDLEWICK_TESTS=OFF \
    -DBRINDLEWICK_BENCHMARKS=OFF -DBRINDLEWICK_TOOLS=OFF -DBRINDLEWICK_SYSTEM_RAYLIB=OFF \
    -DBRINDLEWICK_DEPS_DIR="${BRINDLEWICK_DEPS_DIR:-$root/build/deps}" -Wno-dev >&2
fi
build_dir=$(cd "$build_dir" && pwd)
cache=$build_dir/CMakeCache.txt
[ -f "$cache" ] || { echo "package: $build_dir is not a configured build tree" >&2; exit 1; }
if grep -qx 'BRINDLEWICK_SANITIZE:BOOL=ON' "$cache"; then
  echo "package: $build_dir builds with the sanitizers; package a Release build" >&2
  exit 1
fi
cmake --build "$build_dir" --target brindlewick >&2

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$cache")
architecture=$(dpkg --print-architecture)
[ -n "$version" ] || { echo "package: no project version in $cache" >&2; exit 1; }
output=${output:-$build_dir/deb}
mkdir -p "$output"
output=$(cd "$output" && pwd)
deb=$output/brindlewick_${version}_${architecture}.deb

# dpkg-shlibdeps reads the package's name from debian/control and expects the files where a Debian
# source tree stages them, debian/<package>/, beside the package's DEBIAN/.
work=$(mktemp -d "${TMPDIR:-/tmp}/brindlewick-package.XXXXXX")
trap 'rm -rf "$work"' EXIT
stage=$work/debian/brindlewick
umask 022
DESTDIR=$stage cmake --install "$build_dir" --prefix /usr --strip >&2
gzip -9n "$stage/usr/share/man/man1/brindlewick.1"
# The licence and the history, where Debian keeps them; the version is native (no Debian revision), so
# the history is changelog.gz.
changelog_version=$(sed -n '1s/^brindlewick (\([^)]*\)).*/\1/p' data/debian/changelog)
if [ "$changelog_version" != "$version" ]; then
  echo "package: data/debian/changelog begins with version \"$changelog_version\", not the project's $version" >&2
  exit 1
fi
install -d "$stage/usr/share/doc/brindlewick"
install -m 644 data/debian/copyright "$stage/usr/share/doc/brindlewick/copyright"
gzip -9n <data/debian/changelog >"$stage/usr/share/doc/brindlewick/changelog.gz"

if readelf -d "$stage/usr/bin/brindlewick" | grep -i 'NEEDED.*raylib' >&2; then
  echo "package: the program needs a shared raylib; build it with -DBRINDLEWICK_SYSTEM_RAYLIB=OFF" >&2
  exit 1
fi
mkdir -p "$stage/DEBIAN"
printf 'Source: brindlewick\n\nPackage: brindlewick\nArchitecture: any\n' >"$work/debian/control"
depends=$(cd "$work" && dpkg-shlibdeps -O -edebian/brindlewick/usr/bin/brindlewick | sed -n 's/^shlibs:Depends=//p')
[ -n "$depends" ] || { echo "package: dpkg-shlibdeps found no dependencies" >&2; exit 1; }
# SDL loads the graphics drivers at run time, where dpkg-shlibdeps cannot see them: GLX for the window,
# EGL for --export without a display, and Mesa behind both.
depends="$depends, libgl1, libglx-mesa0, libegl1, libegl-mesa0, libgl1-mesa-dri"

cat >"$stage/DEBIAN/control" <<EOF
Package: brindlewick
Version: $version
Architecture: $architecture
Maintainer: ${BRINDLEWICK_MAINTAINER:-Brindlewick maintainers <maintainers@brindlewick.example>}
Installed-Size: $(du -sk "$stage/usr" | cut -f1)
Depends: $depends
Section: editors
Priority: optional
Description: editor for a toy town on a square grid
 Brindlewick is a small desktop editor for a toy town laid out on a square
 grid. Paint paths, roads that join up by themselves, railway track and track
 corners, place houses and a pizza shop, zoom and pan, and bring the town to
 life with walkers, cars and trains. A town is one JSON file; from the command
 line, Brindlewick also draws a town's picture and checks a town file, without
 a display.
EOF
(cd "$stage" && find usr -type f -print0 | sort -z | xargs -0 md5sum) >"$stage/DEBIAN/md5sums"
chmod 644 "$stage/DEBIAN/md5sums"

rm -f "$deb"
dpkg-deb --root-owner-group --build "$stage" "$deb" >&2
echo "package: built $deb" >&2
echo "$output"
