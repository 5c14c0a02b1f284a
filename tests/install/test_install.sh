# An installed Brindlewick works from any folder, with its whole prefix moved elsewhere after
# cmake --install: exactly the program, its pictures, the desktop entry, the town file type, the icon
# and the manual page are installed; --version, --check and --export from an empty folder say and
# draw what the program built here says and draws from the repository; the editor started there shows
# the installed pictures, as the one started beside resources/ shows the repository's, and keeps its
# default town in the user's data folder; desktops that read the installed files know a town file and
# offer the editor for it.
#
# Run by CTest under a virtual X server of its own (tests/with_xvfb.sh) as:
#   bash test_install.sh PROGRAM SOURCE_DIR FAILURE_DIR BUILD_DIR CMAKE VERSION
source "$(dirname "$0")/../e2e/harness.sh"

BUILD_DIR=$(realpath "$4")
CMAKE=$5
VERSION=$6
PREFIX=$WORKDIR/moved/elsewhere
EMPTY=$WORKDIR/empty
export XDG_DATA_HOME=$WORKDIR/data

# A town of every kind of piece and building, with a path from a red house to a pizza shop so that
# the overlay has a run to draw. Every square of a larger piece has its entry.
TOWN=$WORKDIR/sample.town.json
tiles=$(
  for x in 10 11 12 13; do echo "{\"x\": $x, \"y\": 10, \"type\": 1, \"rotation\": 0}"; done
  for y in 20 21; do for x in 20 21; do echo "{\"x\": $x, \"y\": $y, \"type\": 2, \"rotation\": 90}"; done; done
  echo '{"x": 30, "y": 5, "type": 3, "rotation": 90}'
  for y in 5 6 7; do for x in 40 41 42; do echo "{\"x\": $x, \"y\": $y, \"type\": 4, \"rotation\": 270}"; done; done
)
town_json 45 80 "$tiles" '{"x": 7, "y": 8, "type": 1}
{"x": 14, "y": 8, "type": 3}
{"x": 30, "y": 25, "type": 2}' >"$TOWN"

# ---- Installed, then moved ------------------------------------------------------------------------

"$CMAKE" --install "$BUILD_DIR" --prefix "$WORKDIR/installed" >"$WORKDIR/install.log" ||
  fail "cmake --install failed: $(tail -n 5 "$WORKDIR/install.log")"
mkdir -p "$(dirname "$PREFIX")" "$EMPTY"
mv "$WORKDIR/installed" "$PREFIX"

expected=$WORKDIR/expected-files
{
  printf '%s\n' bin/brindlewick share/applications/brindlewick.desktop share/mime/packages/brindlewick.xml \
    share/icons/hicolor/256x256/apps/brindlewick.png share/icons/hicolor/48x48/apps/brindlewick.png \
    share/man/man1/brindlewick.1
  (cd "$SOURCE_DIR" && find resources -type f) | sed 's|^|share/brindlewick/|'
} | sort >"$expected"
(cd "$PREFIX" && find . -type f -o -type l) | sed 's|^\./||' | sort >"$WORKDIR/installed-files"
diff -u "$expected" "$WORKDIR/installed-files" >"$WORKDIR/files.diff" ||
  fail "the installed files are not the expected ones (- missing, + not expected): $(grep '^[-+][^-+]' "$WORKDIR/files.diff" | tr '\n' ' ')"
diff -r "$SOURCE_DIR/resources" "$PREFIX/share/brindlewick/resources" >/dev/null ||
  fail "the installed pictures differ from the repository's resources/"
[ -x "$PREFIX/bin/brindlewick" ] || fail "the installed program cannot be run"

# ---- The command line, from an empty folder -------------------------------------------------------

# Runs the command in a folder; its standard output in $WORKDIR/NAME.out, its status in RAN_STATUS.
run_in() {
  local folder=$1 name=$2
  shift 2
  RAN_STATUS=0
  (cd "$folder" && "$@") >"$WORKDIR/$name.out" 2>"$WORKDIR/$name.err" || RAN_STATUS=$?
}

run_in "$EMPTY" version "$PREFIX/bin/brindlewick" --version
[ "$RAN_STATUS" -eq 0 ] && [ "$(cat "$WORKDIR/version.out")" = "brindlewick $VERSION" ] ||
  fail "--version said \"$(cat "$WORKDIR/version.out")\" with status $RAN_STATUS, not \"brindlewick $VERSION\""

run_in "$SOURCE_DIR" check-repository "$PROGRAM" --check "$TOWN"
[ "$RAN_STATUS" -eq 0 ] || fail "--check from the repository ended with status $RAN_STATUS: $(cat "$WORKDIR/check-repository.err")"
run_in "$EMPTY" check-installed "$PREFIX/bin/brindlewick" --check "$TOWN"
[ "$RAN_STATUS" -eq 0 ] || fail "the installed --check ended with status $RAN_STATUS: $(cat "$WORKDIR/check-installed.err")"
cmp -s "$WORKDIR/check-repository.out" "$WORKDIR/check-installed.out" ||
  fail "the installed --check says \"$(tr '\n' '|' <"$WORKDIR/check-installed.out")\", the repository's \"$(tr '\n' '|' <"$WORKDIR/check-repository.out")\""
grep -qx 'grid: 80 x 45 squares' "$WORKDIR/check-installed.out" ||
  fail "the installed --check did not read the installed background: $(cat "$WORKDIR/check-installed.out")"

for overlay in "" --overlay; do
  name=export${overlay:+-overlay}
  run_in "$SOURCE_DIR" "$name-repository" "$PROGRAM" --export "$TOWN" "$WORKDIR/$name-repository.png" $overlay
  [ "$RAN_STATUS" -eq 0 ] || fail "--export $overlay from the repository ended with status $RAN_STATUS"
  run_in "$EMPTY" "$name-installed" "$PREFIX/bin/brindlewick" --export "$TOWN" "$WORKDIR/$name-installed.png" $overlay
  [ "$RAN_STATUS" -eq 0 ] ||
    fail "the installed --export $overlay ended with status $RAN_STATUS: $(cat "$WORKDIR/$name-installed.err")"
  same_picture "$WORKDIR/$name-repository.png" "$WORKDIR/$name-installed.png" ||
    fail "the installed --export $overlay drew another picture than the repository's ($name-*.png)"
done
same_picture "$WORKDIR/export-repository.png" "$SOURCE_DIR/resources/background00.png" &&
  fail "--export drew the background alone: the town's pictures are missing"
[ -z "$(ls -A "$EMPTY")" ] || fail "the command line wrote into the working folder: $(ls -A "$EMPTY")"

# ---- The editor, from an empty folder ------------------------------------------------------------

# A road, a red house and a path, and the cursor parked; the screenshot in SHOT.
lay_sample_town() {
  press_key 3
  click 1 $(square_centre 20 12)
  press_key 6
  click 1 $(square_centre 40 12)
  press_key 2
  click 1 $(square_centre 30 20)
  park_cursor
  SHOT=$(screenshot "$1")
}

# The reference: the editor built here, beside a copy of the repository's resources/.
start_app
lay_sample_town beside-resources
stop_app
reference=$SHOT
# The background's own pixel shows where nothing else is drawn: the screen is not blank.
want=$("$IMAGEMAGICK_CONVERT" "$SOURCE_DIR/resources/background00.png" -format '%[fx:int(255*p{960,400}.r)],%[fx:int(255*p{960,400}.g)],%[fx:int(255*p{960,400}.b)]' info:)
got=$("$IMAGEMAGICK_CONVERT" "$reference" -format '%[fx:int(255*p{960,400}.r)],%[fx:int(255*p{960,400}.g)],%[fx:int(255*p{960,400}.b)]' info:)
[ "$got" = "$want" ] || fail "the editor beside resources/ shows $got at 960,400, the background has $want"

PROGRAM=$PREFIX/bin/brindlewick
APP_DIR=$EMPTY
start_app
lay_sample_town installed
same_picture "$reference" "$SHOT" ||
  fail "the installed editor shows another picture than the one beside resources/ (beside-resources.png, installed.png)"
[ ! -e "$XDG_DATA_HOME/brindlewick" ] || fail "the user's data folder was made before any save"
save_town
"$PREFIX/bin/brindlewick" --check "$XDG_DATA_HOME/brindlewick/world.json" >"$WORKDIR/saved.out" ||
  fail "the town saved in the user's data folder does not load whole: $(cat "$WORKDIR/saved.out")"
grep -qx 'pieces: 1 Path, 1 Road' "$WORKDIR/saved.out" && grep -qx 'buildings: 1 Red House' "$WORKDIR/saved.out" ||
  fail "the town saved in the user's data folder is not the one laid: $(cat "$WORKDIR/saved.out")"
stop_app
[ -z "$(ls -A "$EMPTY")" ] || fail "the installed editor wrote into its working folder: $(ls -A "$EMPTY")"

# ---- What desktops read --------------------------------------------------------------------------

# The town file type and the desktop entry, indexed as Debian's packages index them after an install
# (or the user after an install of their own), and asked of GIO as file managers ask: town files by
# name and by content, plain JSON files left as they were, and the editor offered for towns.
DESKTOP=$WORKDIR/desktop/share
mkdir -p "$DESKTOP"
cp -r "$PREFIX/share/mime" "$PREFIX/share/applications" "$DESKTOP/"
update-mime-database "$DESKTOP/mime" 2>"$WORKDIR/mime.err" || fail "update-mime-database: $(cat "$WORKDIR/mime.err")"
update-desktop-database "$DESKTOP/applications" 2>"$WORKDIR/desktop.err" ||
  fail "update-desktop-database: $(cat "$WORKDIR/desktop.err")"
mkdir -p "$WORKDIR/files" "$WORKDIR/gio-home"
cp "$XDG_DATA_HOME/brindlewick/world.json" "$WORKDIR/files/harbour.town.json"
cp "$XDG_DATA_HOME/brindlewick/world.json" "$WORKDIR/files/harbour"
cp "$XDG_DATA_HOME/brindlewick/world.json" "$WORKDIR/files/world.json"
echo '{"name": "not a town"}' >"$WORKDIR/files/other.json"
echo '{"name": "not a town"}' >"$WORKDIR/files/notes"
# The program on PATH, as after an install to /usr or ~/.local: the entry's TryExec looks for it there.
desktop_gio() { PATH=$PREFIX/bin:$PATH XDG_DATA_HOME=$WORKDIR/gio-home XDG_DATA_DIRS=$DESKTOP:/usr/share gio "$@"; }
while read -r file want; do
  got=$(desktop_gio info -a standard::content-type "$WORKDIR/files/$file" | sed -n 's/^ *standard::content-type: //p')
  [ "$got" = "$want" ] || fail "$file is taken for $got, not $want"
done <<'EOF'
harbour.town.json application/x-brindlewick-town
harbour application/x-brindlewick-town
world.json application/json
other.json application/json
notes text/plain
EOF
offered=$(desktop_gio mime application/x-brindlewick-town)
grep -qx $'\tbrindlewick.desktop' <<<"$offered" || fail "the editor is not offered for a town file: $offered"

# The manual page reads without a warning from groff and names every option --help lists.
if command -v groff >/dev/null; then
  warnings=$(groff -man -ww -z "$PREFIX/share/man/man1/brindlewick.1" 2>&1)
  [ -z "$warnings" ] || fail "groff warns about the manual page: $warnings"
fi
sed 's/\\-/-/g' "$PREFIX/share/man/man1/brindlewick.1" >"$WORKDIR/manual.txt"
for option in $("$PREFIX/bin/brindlewick" --help | grep -o -- '--[a-z]*' | sort -u); do
  grep -qF -- "$option" "$WORKDIR/manual.txt" || fail "the manual page does not name $option, which --help lists"
done

# An install whose pictures are gone says so in one line naming them and the install, not the working
# folder or the repository's scripts.
mv "$PREFIX/share/brindlewick/resources" "$PREFIX/share/brindlewick/resources.gone"
status=0
(cd "$EMPTY" && "$PREFIX/bin/brindlewick" --check "$TOWN" >"$WORKDIR/gone.out" 2>"$WORKDIR/gone.err") || status=$?
mv "$PREFIX/share/brindlewick/resources.gone" "$PREFIX/share/brindlewick/resources"
[ "$status" -eq 1 ] || fail "an install without its pictures ended with status $status, not 1"
gone=$(cat "$WORKDIR/gone.err")
[ "$(wc -l <"$WORKDIR/gone.err")" -eq 1 ] && [[ "$gone" == *"installed picture $PREFIX/share/brindlewick/resources/background00.png"* ]] &&
  [[ "$gone" == *reinstall* ]] && [[ "$gone" != *start.sh* ]] ||
  fail "an install without its pictures said: $gone"

echo "PASS: installed into a prefix moved to $PREFIX; the command line and the editor work from an empty folder"
