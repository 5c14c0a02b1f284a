# Without a usable background picture there is no grid to edit: the editor prints one line that names
# the file, the folder it looked in, why it could not use it and how to start it, and ends with status
# 1 before opening a window. A FIFO there must not hold the start up. A picture smaller than one
# 16-pixel square in either direction counts as unusable. A usable background of another size sets the
# window's size, and the other pictures, refused the same way, are left out as missing ones are.
source "$(dirname "$0")/harness.sh"

cp -r "$SOURCE_DIR/resources" "$WORKDIR/resources"
background="$WORKDIR/resources/background00.png"
folder=$(cd "$WORKDIR" && pwd -P)
expected_line() {
  echo "Brindlewick cannot start: it could not use resources/background00.png in the working folder $folder: $1; start it from the repository root with scripts/start.sh"
}

for broken in missing cut-short not-a-picture fifo folder too-large 1280x15 15x720; do
  rm -rf "$background"
  case $broken in
    missing) expected=$(expected_line "it is missing") ;;
    cut-short) head -c 2000 "$SOURCE_DIR/resources/background00.png" >"$background"
      expected=$(expected_line "it is not a picture it can read (a PNG, whole)") ;;
    not-a-picture) echo "not a picture" >"$background"
      expected=$(expected_line "it is not a picture it can read (a PNG, whole)") ;;
    fifo) mkfifo "$background"; expected=$(expected_line "it is a FIFO, not a regular file") ;;
    folder) mkdir "$background"; expected=$(expected_line "it is a folder, not a file") ;;
    too-large) truncate -s 65M "$background"; expected=$(expected_line "it is larger than 64 MiB") ;;
    1280x15 | 15x720) "$IMAGEMAGICK_CONVERT" -size "$broken" "xc:rgb(200,120,40)" "PNG24:$background"
      expected=$(expected_line "it is ${broken/x/ x } pixels, and the grid needs at least one square of 16 x 16") ;;
  esac
  status=0
  (cd "$WORKDIR" && exec timeout "$WAIT_SECONDS" "$PROGRAM" >"$WORKDIR/program.log" 2>"$WORKDIR/errors.log") || status=$?
  [ "$status" -eq 1 ] || fail "$broken background: exit status $status, expected 1"
  [ "$(wc -l <"$WORKDIR/errors.log")" -eq 1 ] || fail "$broken background: not one line: $(cat "$WORKDIR/errors.log")"
  [ "$(cat "$WORKDIR/errors.log")" = "$expected" ] ||
    fail "$broken background: printed \"$(cat "$WORKDIR/errors.log")\", expected \"$expected\""
  ! grep -q "Initializing raylib" "$WORKDIR/program.log" || fail "$broken background: the window was opened"
done

# A small picture of another size: the window takes its size, at the largest scale that fits this
# 1920 x 1080 screen with room for a title bar (8x, the largest there is), or at the scale asked for.
rm -rf "$background"
"$IMAGEMAGICK_CONVERT" -size 200x120 "xc:rgb(200,120,40)" "PNG24:$background"
start_app
[ "$(window_size)" = "1600x960" ] || fail "window is $(window_size) for a 200x120 background, not 8x (1600x960)"
stop_app
start_app --scale 1
[ "$(window_size)" = "200x120" ] || fail "window is $(window_size) for a 200x120 background at --scale 1"
stop_app

# The other pictures refused (a FIFO, a folder, a large file): the editor starts and runs without them.
cp "$SOURCE_DIR/resources/background00.png" "$background"
for picture in raw/toybox.bmp raw/tray.bmp house.png sidewalk.png walkers.png; do rm -f "$WORKDIR/resources/$picture"; done
mkfifo "$WORKDIR/resources/raw/toybox.bmp" "$WORKDIR/resources/house.png" "$WORKDIR/resources/walkers.png"
mkdir "$WORKDIR/resources/raw/tray.bmp"
truncate -s 65M "$WORKDIR/resources/sidewalk.png"
start_app
stop_app
echo "PASS: unusable backgrounds end the program with one line and status 1; a small one sets the window with its scale; other pictures refused are left out"
