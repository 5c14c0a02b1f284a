#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Brindlewick need.
# Does nothing when they are all there; without root it prints the command to run and stops.
set -euo pipefail

packages=(
  cmake ninja-build g++ clang libclang-rt-14-dev dpkg-dev xz-utils pkg-config
  libsdl2-dev libx11-dev libgl-dev libpng-dev
  libgif-dev libwebp-dev
  libgtest-dev libgmock-dev libbenchmark-dev libsimdjson-dev nlohmann-json3-dev python3-jsonschema lintian
  xvfb xauth xdotool x11-utils xclip openbox imagemagick libgl1-mesa-dri libegl1 libegl-mesa0
  desktop-file-utils shared-mime-info libglib2.0-bin groff-base
  tiled
)

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$package")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -ne 0 ]; then
  echo "Brindlewick needs these Debian packages. Run, as root:" >&2
  echo "  apt-get update && apt-get install -y ${missing[*]}" >&2
  exit 1
fi
echo "Installing Debian packages: ${missing[*]}"
apt-get update -qq
DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
