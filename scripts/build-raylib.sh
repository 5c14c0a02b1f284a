#!/usr/bin/env bash
# Builds raylib from Debian's source package into DEPS_DIR/prefix (first argument), with raylib's
# default configuration (its CUSTOMIZE_BUILD switches on every option, custom frame control among
# them, which stops EndDrawing from presenting frames).
#
# The source is the one this project names, raylib 6.0 as Debian's package 6.0+ds-2, and its
# archive must have the checksum below. When Debian's archive no longer carries that version, the
# build stops and says so; BRINDLEWICK_RAYLIB_VERSION (an environment variable, or the CMake option of
# the same name) set to a version, or to "offered" for whatever the archive carries, builds that one
# instead and prints what it took. Nothing changes version silently.
#
# Uses a private apt sources list and state folder, so the system's apt configuration stays untouched.
# A finished prefix is kept, so a second run does nothing.
set -euo pipefail
deps=${1:?usage: build-raylib.sh DEPS_DIR}
mkdir -p "$deps"
deps=$(cd "$deps" && pwd)
prefix=$deps/prefix

pinned_version=6.0+ds-2
pinned_archive=raylib_6.0+ds.orig.tar.gz
pinned_sha256=48063be6305afd417a7f44fc588b2f266354cb30c0073ba8fb503d5a0429688e
wanted=${BRINDLEWICK_RAYLIB_VERSION:-$pinned_version}

# The stamp names this script's content and the version asked for, so a change of either rebuilds.
stamp="$(sha256sum "$0" | cut -d' ' -f1) $wanted"
[ "$(cat "$prefix/.complete" 2>/dev/null)" = "$stamp" ] && exit 0

# Debian's own mirror, as this machine is configured; no host name lives in the project.
mirror=$(awk '/^URIs:/{print $2; exit}' /etc/apt/sources.list.d/debian.sources 2>/dev/null || true)
if [ -z "$mirror" ]; then
  mirror=$(awk '$1=="deb"{for(i=2;i<=NF;i++) if ($i ~ /:\/\//) {print $i; exit}}' /etc/apt/sources.list 2>/dev/null || true)
fi
[ -n "$mirror" ] || { echo "build-raylib: no Debian mirror found in the apt sources" >&2; exit 1; }

apt_dir=$deps/apt
rm -rf "$deps/raylib-src" "$deps/raylib-build" "$prefix"
mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$deps/download"
echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] $mirror unstable main" > "$apt_dir/sources.list"
apt_options=(-o "Dir::Etc::sourcelist=$apt_dir/sources.list" -o "Dir::Etc::sourceparts=-"
             -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache")

echo "build-raylib: fetching Debian's raylib source package"
apt-get "${apt_options[@]}" update -qq
offered=$(apt-cache "${apt_options[@]}" showsrc raylib 2>/dev/null | awk '/^Version:/ {print $2; exit}')
[ "$wanted" = offered ] && wanted=$offered
if [ -z "$offered" ] || ! apt-cache "${apt_options[@]}" showsrc raylib 2>/dev/null | grep -qx "Version: $wanted"; then
  echo "build-raylib: Debian's archive does not carry raylib $wanted (it offers ${offered:-none}); to build that one instead, set BRINDLEWICK_RAYLIB_VERSION=offered (or to its version) in the environment or as a CMake option" >&2
  exit 1
fi
(cd "$deps/download" && rm -f raylib_* && apt-get "${apt_options[@]}" source --download-only "raylib=$wanted")

# apt checked the files against the signed index; the archive must also be the one this project names.
archive=$(cd "$deps/download" && ls raylib_*.orig.tar.* | head -n 1)
sha256=$(sha256sum "$deps/download/$archive" | cut -d' ' -f1)
if [ "$wanted" = "$pinned_version" ]; then
  if [ "$archive" != "$pinned_archive" ] || [ "$sha256" != "$pinned_sha256" ]; then
    echo "build-raylib: the source archive of raylib $wanted is $archive with sha256 $sha256, not $pinned_archive with sha256 $pinned_sha256: refusing to build it" >&2
    exit 1
  fi
else
  echo "build-raylib: building raylib $wanted instead of $pinned_version, as asked: $archive, sha256 $sha256"
fi
# dpkg-source warns that it cannot check the uploader's key; apt already checked the files against the signed index.
(cd "$deps/download" && dpkg-source -x raylib_*.dsc "$deps/raylib-src")

cmake -S "$deps/raylib-src" -B "$deps/raylib-build" -G Ninja \
  -DPLATFORM=SDL -DBUILD_SHARED_LIBS=OFF -DCMAKE_BUILD_TYPE=Release -DBUILD_EXAMPLES=OFF \
  -DCMAKE_POSITION_INDEPENDENT_CODE=ON \
  -DCMAKE_INSTALL_PREFIX="$prefix"
cmake --build "$deps/raylib-build"
cmake --install "$deps/raylib-build"
echo "$stamp" > "$prefix/.complete"
