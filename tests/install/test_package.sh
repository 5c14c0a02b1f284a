# scripts/package.sh makes the Debian package of the build tree's program: named by the project's
# version, owned by root, holding the program, its pictures, the desktop entry, the town file type,
# the icon, the manual page, the copyright file (DEP-5) and the changelog under /usr, with a control
# file in the section editors whose Depends dpkg-shlibdeps worked out: the package of every shared
# library the program needs, and no raylib. The desktop entry passes desktop-file-validate, lintian
# finds no error and no warning in the package, and the program runs from the package's files
# wherever they are unpacked. Installing the package is left to people: it would change the machine.
#
# Run by CTest as:  bash test_package.sh SOURCE_DIR BUILD_DIR VERSION
set -euo pipefail

SOURCE_DIR=$(realpath "$1")
BUILD_DIR=$(realpath "$2")
VERSION=$3
WORKDIR=$(mktemp -d "${TMPDIR:-/tmp}/brindlewick-package-test.XXXXXX")
trap 'rm -rf "$WORKDIR"' EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

folder=$("$SOURCE_DIR/scripts/package.sh" --build-dir "$BUILD_DIR" --output "$WORKDIR/deb" 2>"$WORKDIR/package.log") ||
  fail "scripts/package.sh failed: $(tail -n 15 "$WORKDIR/package.log")"
[ "$folder" = "$WORKDIR/deb" ] || fail "scripts/package.sh printed \"$folder\", not the folder of the package"
deb=$WORKDIR/deb/brindlewick_${VERSION}_$(dpkg --print-architecture).deb
[ "$(ls "$WORKDIR/deb")" = "$(basename "$deb")" ] ||
  fail "the package's folder holds \"$(ls "$WORKDIR/deb" | tr '\n' ' ')\", not $(basename "$deb")"

# ---- What it holds ------------------------------------------------------------------------------

dpkg-deb -c "$deb" >"$WORKDIR/contents"
awk '$2 != "root/root"' "$WORKDIR/contents" | grep . && fail "entries not owned by root (above)"
awk '{ print $6 }' "$WORKDIR/contents" | grep -v '^\./$' | grep -v '^\./usr/' && fail "entries outside /usr (above)"
while read -r path; do
  grep -q " \./$path\$" "$WORKDIR/contents" || fail "the package holds no /$path"
done < <(
  printf '%s\n' usr/bin/brindlewick usr/share/applications/brindlewick.desktop usr/share/mime/packages/brindlewick.xml \
    usr/share/icons/hicolor/256x256/apps/brindlewick.png usr/share/icons/hicolor/48x48/apps/brindlewick.png \
    usr/share/man/man1/brindlewick.1.gz usr/share/doc/brindlewick/copyright usr/share/doc/brindlewick/changelog.gz
  (cd "$SOURCE_DIR" && find resources -type f) | sed 's|^|usr/share/brindlewick/|'
)
grep -q '^-rwxr-xr-x .* \./usr/bin/brindlewick$' "$WORKDIR/contents" || fail "the program is not executable by all"

# ---- The control file ---------------------------------------------------------------------------

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = brindlewick ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$VERSION" ] || fail "Version: $(field Version), not the project's $VERSION"
for name in Maintainer Description Section Priority Installed-Size; do
  [ -n "$(field "$name")" ] || fail "the control file has no $name"
done
[ "$(field Section)" = editors ] || fail "Section: $(field Section), not editors"
depends=$(field Depends)
echo "Depends: $depends"
grep -qi raylib <<<"$depends" && fail "the package depends on raylib: $depends"
# The packages named, alternatives among them, without their versions.
named=$(tr ',|' '\n\n' <<<"$depends" | sed 's/(.*)//; s/ //g')
# Every shared library the program needs comes from a package named in Depends, as this machine's
# packages provide them.
dpkg-deb -x "$deb" "$WORKDIR/root"
program=$WORKDIR/root/usr/bin/brindlewick
readelf -d "$program" | grep -i 'NEEDED.*raylib' && fail "the program needs a shared raylib"
zcat "$WORKDIR/root/usr/share/doc/brindlewick/changelog.gz" | head -n 1 | grep -q "^brindlewick ($VERSION) " ||
  fail "the changelog's first entry is not version $VERSION"
head -n 1 "$WORKDIR/root/usr/share/doc/brindlewick/copyright" |
  grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
  fail "the copyright file is not in the machine-readable format"
for library in $(readelf -d "$program" | sed -n 's/.*NEEDED.*\[\(.*\)\]/\1/p'); do
  path=$(ldd "$program" | awk -v name="$library" '$1 == name && $2 == "=>" && !found { print $3; found = 1 }')
  [ -n "$path" ] || fail "$library, which the program needs, is not on this machine"
  owner=$( (dpkg -S "$path" 2>/dev/null || dpkg -S "$(realpath "$path")" 2>/dev/null ||
            dpkg -S "/usr$path" 2>/dev/null || dpkg -S "${path#/usr}" 2>/dev/null) | sed -n "1s/:.*//p")
  [ -n "$owner" ] || fail "no package holds $path"
  grep -qxF "$owner" <<<"$named" || fail "Depends does not name $owner, which holds $library: $depends"
done
for package in libc6 libsdl2-2.0-0 libegl1 libegl-mesa0 libgl1-mesa-dri; do
  grep -qxF "$package" <<<"$named" || fail "Depends does not name $package: $depends"
done

# ---- lintian --------------------------------------------------------------------------------------

if command -v lintian >/dev/null; then
  lintian --fail-on error,warning --tag-display-limit 0 "$deb" >"$WORKDIR/lintian.txt" 2>&1 ||
    fail "lintian finds errors or warnings in the package:
$(cat "$WORKDIR/lintian.txt")"
  echo "lintian: no errors and no warnings"
  cat "$WORKDIR/lintian.txt"
else
  echo "lintian is not installed: the package is not checked by it"
fi

# ---- The files, unpacked --------------------------------------------------------------------------

if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$WORKDIR/root/usr/share/applications/brindlewick.desktop" ||
    fail "desktop-file-validate finds fault with the desktop entry (above)"
else
  echo "desktop-file-validate is not installed (desktop-file-utils): the desktop entry is not validated"
fi
[ "$("$program" --version)" = "brindlewick $VERSION" ] || fail "the unpacked program says $("$program" --version)"
mkdir "$WORKDIR/empty"
(cd "$WORKDIR/empty" && "$program" --check "$SOURCE_DIR/tests/unit/golden/example.json") >"$WORKDIR/check.out" ||
  fail "the unpacked program's --check failed: $(cat "$WORKDIR/check.out")"
grep -qx 'grid: 80 x 45 squares' "$WORKDIR/check.out" || fail "the unpacked program did not read its pictures"

echo "PASS: $(basename "$deb"), Depends: $depends"
