# Towns as Tiled maps, checked against Tiled itself with no display at all: for a table of towns, the
# .tmj and the .tmx that brindlewick --export writes are drawn by Tiled's renderer (tmxrasterizer, Qt's
# offscreen platform) as the picture that brindlewick --export writes as .png, and read by Tiled (its
# own JSON export of each) as the map written; the maps' files are all beside them and found after the
# folder moves. A write that fails leaves every file as it was. Prints the figures of each town.
# CTest runs it as:  bash test_tiled_maps.sh PROGRAM MAP_TEST_TOWNS SOURCE_DIR FAILURES_DIR
# (the pictures of a town that Tiled draws otherwise go to FAILURES_DIR).
set -euo pipefail
PROGRAM=$(realpath "$1")
TOWNS=$(realpath "$2")
SOURCE_DIR=$(realpath "$3")
FAILURES_DIR=$4
WORKDIR=$(mktemp -d "${TMPDIR:-/tmp}/brindlewick-maps.XXXXXX")
trap 'chmod -R u+w "$WORKDIR"; rm -rf "$WORKDIR"' EXIT
unset DISPLAY WAYLAND_DISPLAY
export QT_QPA_PLATFORM=offscreen
# Qt asks for a runtime folder of its own and warns without one.
export XDG_RUNTIME_DIR="$WORKDIR/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
cd "$WORKDIR"
cp -r "$SOURCE_DIR/resources" resources
failures=0

fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

for tool in tmxrasterizer tiled compare identify; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is missing (scripts/install-packages.sh installs it)" >&2; exit 1; }
done

# How a picture drawn by Tiled differs from Brindlewick's: "PIXELS MAX", the number of pixels that
# differ at all and the largest difference of one colour channel, in levels of 255.
difference() {
  local pixels peak
  pixels=$(compare -metric AE "$1" "$2" null: 2>&1 || true)
  peak=$(compare -metric PAE "$1" "$2" null: 2>&1 || true)
  # PAE prints the peak in the picture's quantum and, in brackets, as a fraction of the whole range.
  peak=$(awk -v p="$peak" 'BEGIN { sub(/.*\(/, "", p); sub(/\).*/, "", p); printf "%d", p * 255 + 0.5 }')
  echo "$pixels $peak"
}

mkdir towns
"$TOWNS" write towns >names.txt
mapfile -t names <names.txt
[ "${#names[@]}" -ge 8 ] || fail "the towns were not written: ${names[*]}"

total=0
for name in "${names[@]}"; do
  town="towns/$name.json"
  if ! "$PROGRAM" --export "$town" "$name.png" --export "$town" "maps/$name.tmj" --export "$town" "maps/$name.tmx" \
       >out.txt 2>err.txt; then
    fail "$name: the exports failed: $(cat err.txt)"
    continue
  fi
  [ -s out.txt ] || [ -s err.txt ] && fail "$name: the exports printed $(cat out.txt err.txt)"
  size=$(identify -format '%w %h' "$name.png")
  pixels=$(( ${size% *} * ${size#* } ))
  line="$name:"
  for format in tmj tmx; do
    if ! tmxrasterizer "maps/$name.$format" "tiled-$name-$format.png" >/dev/null 2>raster-err.txt; then
      fail "$name.$format: tmxrasterizer failed: $(cat raster-err.txt)"
      continue
    fi
    [ "$(identify -format '%w %h' "tiled-$name-$format.png")" = "$size" ] || fail "$name.$format: Tiled drew it at another size"
    read -r differing peak < <(difference "tiled-$name-$format.png" "$name.png")
    line="$line .$format $differing of $pixels pixels differ (at most $peak levels);"
    # At most one pixel in a thousand, each by a few levels, where Qt rounds blending its own way.
    if [ "$differing" -gt $((pixels / 1000)) ] || { [ "$differing" -gt 0 ] && [ "$peak" -gt 4 ]; }; then
      fail "$name.$format: Tiled draws it otherwise than Brindlewick: $differing pixels differ, by up to $peak levels"
      mkdir -p "$FAILURES_DIR" && cp "tiled-$name-$format.png" "$name.png" "$FAILURES_DIR/"
    fi
    total=$((total + differing))
  done
  echo "$line"

  # Tiled reads both formats as the same map, and as the map written.
  # (From the map's folder: Tiled 1.8 writes the images of a .tmj relative to where it was started.)
  for format in tmj tmx; do
    (cd maps && tiled --export-map json "$name.$format" "$name-read-from-$format.json" >/dev/null 2>&1) ||
      fail "$name.$format: Tiled could not read it"
  done
  cmp -s "maps/$name-read-from-tmj.json" "maps/$name-read-from-tmx.json" ||
    fail "$name: Tiled reads the .tmj and the .tmx as different maps"
  "$TOWNS" compare "maps/$name.tmj" "maps/$name-read-from-tmj.json" || fail "$name: Tiled reads another map than was written"
  rm -f "maps/$name-read-from-tmj.json" "maps/$name-read-from-tmx.json"

  # The map's files, all beside it.
  expected="$name-background.png $name-house.png $name-pizza-shop.png $name-red-house.png $name.tmj $name.tmx"
  [ "$name" = empty ] || expected="$name-background.png $name-ground.png ${expected#* }"
  listing=$(cd maps && ls "$name"[.-]* | tr '\n' ' ')
  [ "$listing" = "$expected " ] || fail "$name: the map's files are $listing, not $expected"
done
echo "In all, $total pixels differ over ${#names[@]} towns in two formats"

# Every path in the map is relative: the folder moved whole draws the same.
mv maps moved
tmxrasterizer moved/sample.tmj moved-sample.png >/dev/null 2>&1 || fail "a moved map could not be drawn"
[ "$(difference moved-sample.png tiled-sample-tmj.png)" = "0 0" ] || fail "a moved map draws otherwise"
grep -q "$WORKDIR" moved/sample.tmj moved/sample.tmx && fail "a map names a file by its absolute path"

# With --overlay the paths layer is shown, and Tiled draws it over the town; without, it is hidden, so
# that Tiled draws what the .png shows (above).
"$PROGRAM" --export towns/sample.json overlay/sample.tmj --overlay --export towns/sample.json overlay/sample.tmx --overlay
for format in tmj tmx; do
  tmxrasterizer "overlay/sample.$format" "overlay-$format.png" >/dev/null 2>&1 || fail "the map with --overlay could not be drawn"
done
read -r differing _ < <(difference overlay-tmj.png tiled-sample-tmj.png)
[ "$differing" -gt 1000 ] || fail "with --overlay, Tiled draws no paths over the town ($differing pixels differ)"
[ "$(difference overlay-tmj.png overlay-tmx.png)" = "0 0" ] || fail "with --overlay, the .tmj and the .tmx draw otherwise"

# A write that fails leaves every file as it was: the map and every picture beside it, old or new.
mkdir kept
"$PROGRAM" --export towns/depth.json kept/town.tmj --export towns/depth.json kept/town.tmx
state() { (cd kept && find . -printf '%y %p\n' | sort && find . -type f -exec sha256sum {} + | sort); }
before=$(state)
expect_failure() {  # WHAT STATUS ERROR_STREAM: the run failed with one line naming the map, and kept/ is as it was
  [ "$2" -eq 1 ] || fail "$1: exit status $2, not 1"
  [ "$(wc -l <<<"$3")" -eq 1 ] && [[ "$3" == "brindlewick: cannot write kept/town.tm"*": "* ]] ||
    fail "$1: the error stream reads: $3"
  [ "$(state)" = "$before" ] || fail "$1: the files in kept/ changed"
}
# A file-size limit (in KiB), larger than the map but smaller than the background picture.
for format in tmj tmx; do
  status=0
  (ulimit -f 64 && exec "$PROGRAM" --export towns/full.json "kept/town.$format") 2>err.txt || status=$?
  expect_failure "a file-size limit, .$format" "$status" "$(cat err.txt)"
done
# A folder in the place of one of the pictures beside the map.
mv kept/town-ground.png ground.png
mkdir kept/town-ground.png
before=$(state)
status=0
"$PROGRAM" --export towns/full.json kept/town.tmj 2>err.txt || status=$?
expect_failure "a folder in a picture's place" "$status" "$(cat err.txt)"
grep -q "something other than a file is in the place of kept/town-ground.png" err.txt || fail "the folder was not named: $(cat err.txt)"
rmdir kept/town-ground.png
mv ground.png kept/town-ground.png
before=$(state)
# A folder that may not be written: as nobody, whom its permission bits hold back even when we are root.
chmod 755 "$WORKDIR" && chmod -R a+rX "$WORKDIR" && chmod 555 kept
as_nobody=()
[ "$(id -u)" -eq 0 ] && as_nobody=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
status=0
"${as_nobody[@]}" "$PROGRAM" --export towns/full.json kept/town.tmj 2>err.txt || status=$?
expect_failure "a read-only folder" "$status" "$(cat err.txt)"
grep -q "its folder kept cannot be written" err.txt || fail "the read-only folder was not named: $(cat err.txt)"
chmod 755 kept

leftovers=$(find kept -name '*.tmp-*')
[ -z "$leftovers" ] || fail "temporary files left behind: $leftovers"

[ "$failures" -eq 0 ] || exit 1
echo "PASS: towns as Tiled maps, drawn and read by Tiled as Brindlewick draws and writes them"
