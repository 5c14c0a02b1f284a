# The command line with no display at all (DISPLAY and WAYLAND_DISPLAY unset, no X server asked for):
# exit statuses, the exact lines of --check, pictures written whole or not at all, and the editor's
# one line when it has no display. CTest runs it as:  bash test_command_line.sh PROGRAM SOURCE_DIR
set -euo pipefail
PROGRAM=$(realpath "$1")
SOURCE_DIR=$(realpath "$2")
WORKDIR=$(mktemp -d "${TMPDIR:-/tmp}/brindlewick-cli.XXXXXX")
trap 'rm -rf "$WORKDIR"' EXIT
unset DISPLAY WAYLAND_DISPLAY
cd "$WORKDIR"
cp -r "$SOURCE_DIR/resources" resources
failures=0

fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# run STATUS ARG...: runs the program, its output in OUT and its error stream in ERR; fails unless it
# ended with STATUS.
run() {
  local expected=$1 status=0
  shift
  "$PROGRAM" "$@" >out.txt 2>err.txt || status=$?
  OUT=$(cat out.txt)
  ERR=$(cat err.txt)
  [ "$status" -eq "$expected" ] || fail "brindlewick $*: exit status $status, not $expected (error stream: $ERR)"
}

# The error stream is exactly the one line given.
expect_error() {
  [ "$ERR" = "$1" ] || fail "the error stream reads \"$ERR\", not \"$1\""
}

cat >good.json <<'EOF'
{
  "rows": 45,
  "cols": 80,
  "tiles": [
    {"x": 0, "y": 0, "type": 1, "rotation": 0},
    {"x": 1, "y": 0, "type": 1, "rotation": 0},
    {"x": 10, "y": 10, "type": 2, "rotation": 0},
    {"x": 11, "y": 10, "type": 2, "rotation": 0},
    {"x": 10, "y": 11, "type": 2, "rotation": 0},
    {"x": 11, "y": 11, "type": 2, "rotation": 0}
  ],
  "buildings": [
    {"x": 4, "y": 4, "type": 2}
  ]
}
EOF
cat >dropped.json <<'EOF'
{
  "rows": 45,
  "cols": 80,
  "tiles": [
    {"x": 90, "y": 0, "type": 1, "rotation": 0}
  ],
  "buildings": [
    {"x": 4, "y": 4, "type": 2},
    {"x": 5, "y": 5, "type": 1}
  ]
}
EOF
printf '{\n  "rows": 45,\n  "cols": 80,\n  "tiles": [\n    {"x": 99999999999, "y": 0, "type": 1}\n  ]\n}\n' >broken.json

# Arguments.
run 0 --help
[[ "$OUT" == "Usage: brindlewick [TOWN.json]"* ]] || fail "--help does not start with the usage: $OUT"
run 0 --version
[[ "$OUT" =~ ^brindlewick\ [0-9]+\.[0-9]+\.[0-9]+$ ]] || fail "--version printed \"$OUT\""
for arguments in "--bogus" "--export good.json" "--check" "--check a.json b.json" "--overlay good.json" \
                 "good.json other.json"; do
  # shellcheck disable=SC2086  # the words are the arguments
  run 2 $arguments
  [[ "$ERR" == "brindlewick: "*$'\n'"Usage: brindlewick"* ]] || fail "brindlewick $arguments: no reason and usage: $ERR"
  [ -z "$OUT" ] || fail "brindlewick $arguments wrote to the standard output"
done

# --check: each dropped entry, then the summary.
run 0 --check good.json
expected="good.json: loads whole
grid: 80 x 45 squares
pieces: 2 Path, 1 Road
buildings: 1 House
path network: 2 nodes, 1 run"
[ "$OUT" = "$expected" ] || fail "--check good.json printed:
$OUT"
[ -z "$ERR" ] || fail "--check good.json wrote to the error stream: $ERR"
run 1 --check dropped.json
expected="dropped.json:5: Path square at (90, 0): outside the grid of 80 x 45 squares
dropped.json:9: Red House at (5, 5): overlaps the House at (4, 4)
dropped.json: 2 entries dropped
grid: 80 x 45 squares
pieces: none
buildings: 1 House
path network: 0 nodes, 0 runs"
[ "$OUT" = "$expected" ] || fail "--check dropped.json printed:
$OUT"
run 1 --check broken.json
expect_error 'brindlewick: cannot load broken.json: line 5: the "x" of this entry cannot be read'
[ -z "$OUT" ] || fail "--check of a file that cannot be loaded printed a summary: $OUT"
run 1 --check missing.json
expect_error "brindlewick: cannot load missing.json: it is missing"

# --export: a whole picture of the background's size, or nothing.
run 0 --export good.json town.png
[ "$(identify -format '%m %wx%h' town.png)" = "PNG 1280x720" ] || fail "--export did not write a 1280 x 720 PNG"
run 0 --export good.json town-overlay.png --overlay
cmp -s town.png town-overlay.png && fail "--overlay drew nothing over the town"
cp town.png kept.png
run 1 --export broken.json kept.png
expect_error 'brindlewick: cannot load broken.json: line 5: the "x" of this entry cannot be read'
cmp -s town.png kept.png || fail "a failed export changed the picture already there"
run 1 --export good.json good.json/town.png
expect_error "brindlewick: cannot write good.json/town.png: good.json is not a folder"
mkdir folder.png
run 1 --export good.json folder.png
expect_error "brindlewick: cannot write folder.png: something other than a file is in its place"
leftovers=$(ls -A | grep -v -x -e resources -e good.json -e dropped.json -e broken.json -e town.png \
  -e town-overlay.png -e kept.png -e folder.png -e out.txt -e err.txt || true)
[ -z "$leftovers" ] || fail "files left behind: $leftovers"

# The editor itself needs a display, and says so in one line instead of running unseen.
run 1
[ "$(wc -l <err.txt)" -eq 1 ] && [[ "$ERR" == *"xvfb-run"* ]] && [[ "$ERR" == *"--export"* ]] ||
  fail "the editor without a display said: $ERR"

# Away from any pictures (neither ./resources nor installed ones beside the program), one line says so.
mkdir elsewhere
(cd elsewhere && "$PROGRAM" --check ../good.json >../out.txt 2>../err.txt) && fail "--check ran without pictures"
[ "$(wc -l <err.txt)" -eq 1 ] && grep -q "background00.png" err.txt || fail "--check without pictures said: $(cat err.txt)"

[ "$failures" -eq 0 ] || exit 1
echo "PASS: the command line, with no display"
