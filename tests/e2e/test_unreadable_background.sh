# Without a readable background picture there is no grid to edit: the editor prints one line that
# names the file it could not read, the folder it looked in and how to start it, and ends with status
# 1 before opening a window. A readable background of another size still sets the window's size.
source "$(dirname "$0")/harness.sh"

cp -r "$SOURCE_DIR/resources" "$WORKDIR/resources"
background="$WORKDIR/resources/background00.png"
folder=$(cd "$WORKDIR" && pwd -P)
expected="Brindlewick cannot start: it could not read resources/background00.png in the working folder $folder; start it from the repository root with scripts/start.sh"

for broken in missing cut-short not-a-picture; do
  case $broken in
    missing) rm -f "$background" ;;
    cut-short) head -c 2000 "$SOURCE_DIR/resources/background00.png" >"$background" ;;
    not-a-picture) echo "not a picture" >"$background" ;;
  esac
  status=0
  (cd "$WORKDIR" && exec timeout "$WAIT_SECONDS" "$PROGRAM" >"$WORKDIR/program.log" 2>"$WORKDIR/errors.log") || status=$?
  [ "$status" -eq 1 ] || fail "$broken background: exit status $status, expected 1"
  [ "$(wc -l <"$WORKDIR/errors.log")" -eq 1 ] || fail "$broken background: not one line: $(cat "$WORKDIR/errors.log")"
  [ "$(cat "$WORKDIR/errors.log")" = "$expected" ] ||
    fail "$broken background: printed \"$(cat "$WORKDIR/errors.log")\", expected \"$expected\""
  ! grep -q "Initializing raylib" "$WORKDIR/program.log" || fail "$broken background: the window was opened"
done

# A small picture of another size: the window takes its size.
"$IMAGEMAGICK_CONVERT" -size 200x120 "xc:rgb(200,120,40)" "PNG24:$background"
start_app
[ "$(window_size)" = "200x120" ] || fail "window is $(window_size) for a 200x120 background"
stop_app
echo "PASS: unreadable backgrounds end the program with one line and status 1; a small one sets the window"
