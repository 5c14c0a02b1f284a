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
[[ "$OUT" == "Usage: brindlewick [--scale N] [TOWN.json]"* ]] || fail "--help does not start with the usage: $OUT"
run 0 --version
[[ "$OUT" =~ ^brindlewick\ [0-9]+\.[0-9]+\.[0-9]+$ ]] || fail "--version printed \"$OUT\""
for arguments in "--bogus" "--export good.json" "--check" "--check a.json b.json" "--overlay good.json" \
                 "good.json other.json" "--export good.json good.json" "--export good.json town.jpg" \
                 "--export good.json .tmj" "--export good.json town.tsx" "--scale 9" "--scale" \
                 "--scale 2 --check good.json"; do
  # shellcheck disable=SC2086  # the words are the arguments
  run 2 $arguments
  [[ "$ERR" == "brindlewick: "*$'\n'"Usage: brindlewick"* ]] || fail "brindlewick $arguments: no reason and usage: $ERR"
  [ -z "$OUT" ] || fail "brindlewick $arguments wrote to the standard output"
done

run 2 --export good.json town.tsj
[[ "$ERR" == *"--export writes .png, .gif, .webp, .tmj or .tmx files, not town.tsj"* ]] || fail "the usage error does not name the formats: $ERR"

# An empty name is a bad argument too, not a file that cannot be read.
run 2 --export good.json ''
run 2 --check ''

# --check: each dropped entry, then the summary.
run 0 --check good.json
expected_good="good.json: loads whole
grid: 80 x 45 squares
pieces: 2 Path, 1 Road
buildings: 1 House
path network: 2 nodes, 1 run"
[ "$OUT" = "$expected_good" ] || fail "--check good.json printed:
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
expect_error 'brindlewick: cannot load broken.json: line 5: the "x" of this entry is out of range'
[ -z "$OUT" ] || fail "--check of a file that cannot be loaded printed a summary: $OUT"
run 1 --check missing.json
expect_error "brindlewick: cannot load missing.json: it is missing"

# --check of files that are no town: one line saying why, status 1; any formatting of a town's JSON
# is that town. (The unit tests hold the whole table; these are the real program's lines.)
mkdir table
python3 -m json.tool good.json >table/pretty.json
head -c 200 good.json >table/truncated.json
printf '[1,2,3]\n' >table/array.json
printf '{\n  "name": "brindlewick",\n  "version": "0.1.0",\n  "scripts": {"test": "true"}\n}\n' >table/package.json
: >table/empty.json
printf '\x89PNG\r\n\x1a\n' >table/binary.json
run 0 --check table/pretty.json
[ "$OUT" = "${expected_good//good.json/table/pretty.json}" ] || fail "--check of the pretty-printed town printed:
$OUT"
for refused in "truncated.json: not a town file: line 8, column 12: unexpected end of the text" \
               "array.json: not a town file: an array, not an object" \
               'package.json: not a town file: no "tiles" or "buildings"' \
               "empty.json: not a town file: it is empty" \
               "binary.json: not a town file: line 1, column 1: invalid literal"; do
  run 1 --check "table/${refused%%:*}"
  expect_error "brindlewick: cannot load table/$refused"
  [ -z "$OUT" ] || fail "--check of table/${refused%%:*} printed a summary: $OUT"
done
# --export reads as strictly, and writes nothing for a file that is no town.
run 1 --export table/package.json table/package.png
expect_error 'brindlewick: cannot load table/package.json: not a town file: no "tiles" or "buildings"'
[ ! -e table/package.png ] || fail "--export of a file that is no town wrote a picture"
rm -r table

# --export: a whole picture of the background's size, or nothing.
run 0 --export good.json town.png
[ "$(identify -format '%m %wx%h' town.png)" = "PNG 1280x720" ] || fail "--export did not write a 1280 x 720 PNG"
run 0 --export good.json town-overlay.png --overlay
cmp -s town.png town-overlay.png && fail "--overlay drew nothing over the town"
cp town.png kept.png
run 1 --export broken.json kept.png
expect_error 'brindlewick: cannot load broken.json: line 5: the "x" of this entry is out of range'
cmp -s town.png kept.png || fail "a failed export changed the picture already there"
run 1 --export good.json good.json/town.png
expect_error "brindlewick: cannot write good.json/town.png: good.json is not a folder"
mkdir folder.png
run 1 --export good.json folder.png
expect_error "brindlewick: cannot write folder.png: something other than a file is in its place"
# An output that is the town itself, reached by a link of either kind, is refused and the town stays.
ln -s good.json link.png
ln good.json hard.png
for output in link.png hard.png; do
  run 1 --export good.json $output
  expect_error "brindlewick: cannot write $output: it is the town file good.json itself"
  cmp -s good.json "$output" || fail "--export good.json $output changed the town"
done
rm link.png hard.png

# A Tiled map, with its pictures beside it (tests/maps checks them against Tiled itself).
run 0 --export good.json maps/good.tmj --export good.json maps/good.TMX
[ "$(cd maps && ls | tr '\n' ' ')" = "good-background.png good-ground.png good-house.png good-pizza-shop.png good-red-house.png good.TMX good.tmj " ] ||
  fail "the maps' files are $(ls maps)"
[ -z "$OUT$ERR" ] || fail "a map export printed $OUT$ERR"
cmp -s maps/good-background.png resources/background00.png || fail "the map's background is not the background picture"
rm -r maps

# Several towns in one run, each written as a single run writes it; the first failure stops the run
# with its file named, and what was written before it stays.
run 0 --export good.json one.png --export dropped.json two.png --overlay
cmp -s one.png town-overlay.png || fail "the first of two exports differs from a single one"
[ "$(identify -format '%m %wx%h' two.png)" = "PNG 1280x720" ] || fail "the second of two exports was not written"
rm -f one.png two.png
run 1 --export good.json one.png --export missing.json two.png --export good.json three.png
expect_error "brindlewick: cannot load missing.json: it is missing"
[ -f one.png ] && [ ! -e two.png ] && [ ! -e three.png ] || fail "a failed export in a run kept the wrong files: $(ls)"
rm -f one.png

# Ctrl+C or SIGTERM stop a run of exports at once: the status is the shell's for the signal, the output
# under way is not written, and every picture already written is whole.
for signal in INT TERM; do
  mkdir "run-$signal"
  arguments=()
  for i in $(seq 1 200); do arguments+=(--export good.json "run-$signal/$i.png"); done
  "$PROGRAM" "${arguments[@]}" >out.txt 2>err.txt &
  pid=$!
  for _ in $(seq 1 600); do [ -e "run-$signal/1.png" ] && break; sleep 0.1; done
  kill -s "$signal" "$pid"
  status=0
  wait "$pid" || status=$?
  expected=130
  [ "$signal" = TERM ] && expected=143
  [ "$status" -eq "$expected" ] || fail "--export ended by SIG$signal with status $status, not $expected"
  written=$(find "run-$signal" -type f | wc -l)
  [ "$written" -ge 1 ] && [ "$written" -lt 200 ] || fail "SIG$signal: $written pictures were written"
  for picture in "run-$signal"/*; do
    [[ "$picture" == *.png ]] || fail "SIG$signal left $picture behind"
    cmp -s "$picture" town.png || fail "SIG$signal left a picture that is not whole: $picture"
  done
  grep -q "^brindlewick: interrupted: run-$signal/[0-9]*.png was not written$" err.txt ||
    fail "SIG$signal: the error stream reads $(cat err.txt)"
  rm -rf "run-$signal"
done

# Moving pictures: the town at play as a GIF or a WebP. A town that comes alive: a road whose ends
# join paths (cars), two houses and a pizza shop on a path (walkers), a line of track (a train).
{
  echo '{"rows": 45, "cols": 80, "tiles": ['
  for col in 0 19; do for row in 0 1; do echo "{\"x\": $col, \"y\": $row, \"type\": 1},"; done; done
  for col in $(seq 1 18); do for row in 0 1; do echo "{\"x\": $col, \"y\": $row, \"type\": 2},"; done; done
  for col in $(seq 0 19); do echo "{\"x\": $col, \"y\": 6, \"type\": 1},"; done
  for col in $(seq 0 18); do echo "{\"x\": $col, \"y\": 9, \"type\": 3},"; done
  echo '{"x": 19, "y": 9, "type": 3}], "buildings": [{"x": 1, "y": 3, "type": 2}, {"x": 6, "y": 3, "type": 1},'
  echo '{"x": 14, "y": 3, "type": 3}]}'
} >play.json
mkdir movies
for arguments in "--export good.json town.png --fps 10" "--fps 10 good.json" "--check good.json --seed 1" \
                 "--export good.json movies/a.gif --fps" "--export good.json movies/a.gif --fps 0" \
                 "--export good.json movies/a.gif --fps 51" "--export good.json movies/a.webp --seconds 0" \
                 "--export good.json movies/a.gif --seconds 60.5" "--export good.json movies/a.gif --seconds two" \
                 "--export good.json movies/a.gif --seed -1" "--export good.json movies/a.gif --seed 1.5"; do
  # shellcheck disable=SC2086  # the words are the arguments
  run 2 $arguments
  [[ "$ERR" == "brindlewick: "*$'\n'"Usage: brindlewick"* ]] || fail "brindlewick $arguments: no reason and usage: $ERR"
done
[ -z "$(ls movies)" ] || fail "a bad command line wrote $(ls movies)"
# Frame k is the play after k steps of 1 / fps s: frames and delays as asked, the size of the background.
run 0 --export play.json movies/play.gif --seconds 1.5 --fps 10
for movie in movies/play.gif movies/play.webp; do
  [ "$movie" = movies/play.webp ] && run 0 --export play.json movies/play.webp --seconds 1.5 --fps 10
  frames=$(identify -format '%m %Wx%H %T\n' "$movie" | sort | uniq -c | tr -s ' ')
  [ "$frames" = " 15 $(tr a-z A-Z <<<"${movie##*.}") 1280x720 10" ] ||
    fail "$movie: not 15 frames of 1280 x 720 for a tenth of a second each: $frames"
done
# The same town and seed give the same bytes, also beside other exports in one run; another seed plays
# otherwise.
run 0 --export play.json movies/a.png --export play.json movies/again.webp --seconds 1.5 --export play.json \
  movies/again.gif --fps 10
cmp -s movies/play.gif movies/again.gif || fail "the same town gave another GIF"
cmp -s movies/play.webp movies/again.webp || fail "the same town gave another WebP"
run 0 --export play.json movies/seed.gif --seconds 1.5 --fps 10 --seed 2
cmp -s movies/play.gif movies/seed.gif && fail "another seed gave the same GIF"
# The first frame is the town's picture with the movers at their start: the still town otherwise.
convert 'movies/play.webp[0]' movies/first.png
differing=$(compare -metric AE movies/a.png movies/first.png null: 2>&1 || true)
[ "$differing" -gt 0 ] && [ "$differing" -lt 2000 ] || fail "the first frame differs from the picture in $differing pixels"
# Written whole or not at all: a failure keeps what was there.
cp movies/play.gif movies/kept.gif
run 1 --export broken.json movies/kept.gif
cmp -s movies/play.gif movies/kept.gif || fail "a failed moving picture changed the file already there"
mkdir movies/folder.webp
run 1 --export play.json movies/folder.webp --seconds 0.5
expect_error "brindlewick: cannot write movies/folder.webp: something other than a file is in its place"
# Ctrl+C or SIGTERM while a long one is drawn: nothing of it is written. The picture before it in the
# run says that it is under way.
for signal in INT TERM; do
  "$PROGRAM" --export play.json "movies/$signal.png" --export play.json "movies/$signal.gif" --seconds 60 --fps 50 \
    >out.txt 2>err.txt &
  pid=$!
  for _ in $(seq 1 600); do [ -e "movies/$signal.png" ] && break; sleep 0.1; done
  kill -s "$signal" "$pid"
  status=0
  wait "$pid" || status=$?
  expected=130
  [ "$signal" = TERM ] && expected=143
  [ "$status" -eq "$expected" ] || fail "a moving picture ended by SIG$signal with status $status, not $expected"
  [ "$(cat err.txt)" = "brindlewick: interrupted: movies/$signal.gif was not written" ] ||
    fail "SIG$signal: the error stream reads $(cat err.txt)"
done
leftovers=$(ls -A movies | grep -v -x -e play.gif -e play.webp -e again.gif -e again.webp -e seed.gif -e a.png \
  -e first.png -e kept.gif -e folder.webp -e INT.png -e TERM.png || true)
[ -z "$leftovers" ] || fail "moving pictures left behind: $leftovers"
rm -rf movies play.json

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
