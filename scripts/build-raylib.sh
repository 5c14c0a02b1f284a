#!/usr/bin/env bash
# Builds raylib 6 with its default configuration (its CUSTOMIZE_BUILD switches on every option,
# custom frame control among them, which stops EndDrawing from presenting frames) from Debian's source package into DEPS_DIR/prefix (first argument).
# Uses a private apt sources list and state folder, so the system's apt configuration stays untouched.
# A finished prefix is kept, so a second run does nothing.
set -euo pipefail
deps=${1:?usage: build-raylib.sh DEPS_DIR}
mkdir -p "$deps"
deps=$(cd "$deps" && pwd)
prefix=$deps/prefix
# The stamp names this script's content, so a change to how raylib is built rebuilds it.
stamp=$(sha256sum "$0" | cut -d' ' -f1)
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
(cd "$deps/download" && rm -f raylib_* && apt-get "${apt_options[@]}" source --download-only raylib)
# dpkg-source warns that it cannot check the uploader's key; apt already checked the files against the signed index.
(cd "$deps/download" && dpkg-source -x raylib_*.dsc "$deps/raylib-src")

cmake -S "$deps/raylib-src" -B "$deps/raylib-build" -G Ninja \
  -DPLATFORM=SDL -DBUILD_SHARED_LIBS=OFF -DCMAKE_BUILD_TYPE=Release -DBUILD_EXAMPLES=OFF \
  -DCMAKE_POSITION_INDEPENDENT_CODE=ON \
  -DCMAKE_INSTALL_PREFIX="$prefix"
cmake --build "$deps/raylib-build"
cmake --install "$deps/raylib-build"
echo "$stamp" > "$prefix/.complete"
