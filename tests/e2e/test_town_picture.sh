# Control+E, zoomed in and panned, writes the whole town as a PNG the size of the background, equal to
# the screen at zoom 1 where nothing covers the scene, and leaves the view alone. Right Control does
# nothing. When the picture cannot be written the message says so and what was there keeps its bytes.
source "$(dirname "$0")/harness.sh"

PICTURE=$WORKDIR/saves/town.png
# The status message is green text centred at the top: "Picture saved!" is 146 pixels wide,
# "Failed to save picture!" 230.
SAVED_MAX_WIDTH=190
FAILED_MIN_WIDTH=210

# Width of the green status text in a screenshot; 0 without one.
status_width() {
  "$IMAGEMAGICK_CONVERT" "$1" -crop "${WINDOW_W}x30+0+12" +repage -depth 8 txt:- |
    awk 'NR > 1 && $3 == "#00E430" { split($1, p, /[,:]/); x = p[1]; if (n++ == 0 || x < x0) x0 = x; if (x > x1) x1 = x }
      END { print n ? x1 - x0 + 1 : 0 }'
}

# Waits until the status message is "Picture saved!" (saved) or "Failed to save picture!" (failed);
# the export may hold up a frame of a slow build for a while.
wait_for_status() {
  local deadline=$((SECONDS + 15)) width shot
  while :; do
    shot=$(screenshot status)
    width=$(status_width "$shot")
    case $1 in
      saved) [ "$width" -gt 0 ] && [ "$width" -le "$SAVED_MAX_WIDTH" ] && return 0 ;;
      failed) [ "$width" -ge "$FAILED_MIN_WIDTH" ] && return 0 ;;
    esac
    [ "$SECONDS" -lt "$deadline" ] || fail "no \"$1\" picture message within 15 seconds (status text $width pixels wide)"
    sleep 0.2
  done
}

# Waits until the earlier message is gone, so that the next one is told apart from it.
wait_for_no_status() {
  local deadline=$((SECONDS + 10))
  until [ "$(status_width "$(screenshot status)")" -eq 0 ]; do
    [ "$SECONDS" -lt "$deadline" ] || fail "the status message stayed for more than 10 seconds"
    sleep 0.2
  done
}

start_app

# A town with a road, a run of paths and a house, and the path network shown.
press_key 3; click 1 $(square_centre 20 12)
press_key 2
read -r x y < <(square_centre 30 20)
move_to "$x" "$y"
xdotool mousedown 1
for col in 31 32 33; do sleep 0.12; read -r x y < <(square_centre "$col" 20); move_to "$x" "$y"; done
sleep 0.08
xdotool mouseup 1
press_key 6; click 1 $(square_centre 40 15)
press_key F1

# Right Control with E writes nothing. Given by its key code (105 in the X server's keyboard map):
# xdotool presses Left Control as well for the key name Control_R.
press_keys 105 e
sleep 1
[ ! -e "$PICTURE" ] || fail "Right Control + E wrote a picture"
[ "$(status_width "$(screenshot right-control)")" -eq 0 ] || fail "Right Control + E showed a message"

# Zoomed in and panned, Control+E writes the picture; the screen stays as it was but for the message.
wheel 6 640 360
move_to 640 360
xdotool mousedown 2; sleep 0.05
for _ in 1 2 3; do xdotool mousemove_relative -- -30 -20; sleep 0.04; done
sleep 0.05
xdotool mouseup 2
park_cursor
before=$(screenshot before-picture)
press_keys ctrl e
wait_for_status saved
park_cursor
after=$(screenshot after-picture)
[ -s "$PICTURE" ] || fail "Control+E wrote no saves/town.png"
background_size=$(identify -format '%w %h' "$WORKDIR/resources/background00.png")
[ "$(identify -format '%m %w %h' "$PICTURE")" = "PNG $background_size" ] ||
  fail "saves/town.png is $(identify -format '%m %w x %h' "$PICTURE"), not a PNG of $background_size"
read -r x0 y0 x1 y1 < <(changed_box "$before" "$after")
[ "$x0" = none ] || [ "$y1" -lt 45 ] || fail "Control+E changed the screen in $x0 $y0 $x1 $y1"

# At zoom 1 the screen shows the picture wherever the panel, the bottom bar, the message, the toy box
# and the outline under the parked cursor leave the scene bare.
wheel -15 640 360
park_cursor
wait_for_no_status
zoom_one=$(screenshot zoom-one)
area=900x560+200+60
"$IMAGEMAGICK_CONVERT" "$PICTURE" -crop "$area" +repage "$WORKDIR/picture-area.png"
"$IMAGEMAGICK_CONVERT" "$zoom_one" -crop "$area" +repage "$WORKDIR/screen-area.png"
differing=$(compare -metric AE "$WORKDIR/picture-area.png" "$WORKDIR/screen-area.png" null: 2>&1 || true)
[ "$differing" = 0 ] || fail "the picture differs from the screen at zoom 1 in $differing pixels of $area"
cp "$PICTURE" "$WORKDIR/earlier.png"

# Blocked: each way stops the picture, and what was in its way keeps its bytes. A building is placed
# first, so that a picture written anyway would differ from the earlier one.
press_key 7; click 1 $(square_centre 50 30); park_cursor

# The editor may write no file larger than 64 KiB: less than the picture (about 200 KB), more than its
# log (program.log, under 10 KB, which it must still be able to write). The new picture is cut short,
# the earlier one stays.
prlimit --pid "$APP_PID" --fsize=65536: || fail "could not limit the editor's file size"
press_keys ctrl e
wait_for_status failed
cmp -s "$PICTURE" "$WORKDIR/earlier.png" || fail "a picture cut short by the file-size limit changed saves/town.png"
[ "$(ls -A "$WORKDIR/saves")" = town.png ] || fail "a failed picture left files behind: $(ls -A "$WORKDIR/saves")"
prlimit --pid "$APP_PID" --fsize=unlimited: || fail "could not lift the file-size limit"
wait_for_no_status

# A file stands where the folder should be.
mv "$WORKDIR/saves" "$WORKDIR/saves-aside"
printf 'not a folder\n' > "$WORKDIR/saves"
press_keys ctrl e
wait_for_status failed
[ "$(cat "$WORKDIR/saves")" = "not a folder" ] || fail "a picture changed the file in the place of saves/"
rm "$WORKDIR/saves"
mv "$WORKDIR/saves-aside" "$WORKDIR/saves"
wait_for_no_status

# A folder stands where the picture should be.
mv "$PICTURE" "$WORKDIR/picture-aside.png"
mkdir "$PICTURE"
press_keys ctrl e
wait_for_status failed
[ -d "$PICTURE" ] && [ -z "$(ls -A "$PICTURE")" ] || fail "a picture changed the folder in its place"
rmdir "$PICTURE"
mv "$WORKDIR/picture-aside.png" "$PICTURE"
wait_for_no_status

# Unblocked, the picture is written again, with the new building.
press_keys ctrl e
wait_for_status saved
! cmp -s "$PICTURE" "$WORKDIR/earlier.png" || fail "the picture after the building was placed is the earlier one"

stop_app
echo "PASS: Control+E writes the whole town as a picture, leaves the view alone, and fails safely"
