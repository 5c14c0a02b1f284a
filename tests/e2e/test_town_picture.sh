# Control+E, zoomed in and panned, writes the whole town as a PNG the size of the background, equal to
# the screen at zoom 1 where nothing covers the scene, and leaves the view alone. Right Control does
# nothing. When the picture cannot be written the message says so and what was there keeps its bytes.
source "$(dirname "$0")/harness.sh"

PICTURE=$WORKDIR/saves/town.png
# The status message is text centred at the top, green for what was done and orange for a failure:
# "Picture saved: town.png" is about 240 pixels wide, "Failed to save picture!" 230.
MIN_WIDTH=200
GREEN="#00E430"
WARNING="#FF783C"

# Width of the status text of that colour (green unless given) in a screenshot; 0 without one.
status_width() {
  "$IMAGEMAGICK_CONVERT" "$1" -crop "${WINDOW_W}x30+0+12" +repage -depth 8 txt:- |
    awk -v colour="${2:-$GREEN}" 'NR > 1 && $3 == colour { split($1, p, /[,:]/); x = p[1]; if (n++ == 0 || x < x0) x0 = x; if (x > x1) x1 = x }
      END { print n ? x1 - x0 + 1 : 0 }'
}

# Control+E, then its message: "Picture saved: town.png" (saved) or "Failed to save picture!" (failed) in the
# trace, and on the screen green (or, for the failure, orange and no green) text as wide as that message, in a screenshot taken while the trace
# shows the message still up. Should it be gone before the screenshot is done (this script held up for
# the message's two seconds), nothing can be told from the screenshot, and Control+E is pressed again:
# whatever stops or lets through the picture is still there.
export_picture() {
  local text width attempt
  case $1 in
    saved) text="Picture saved: town.png" ;;
    failed) text="Failed to save picture!" ;;
  esac
  for attempt in 1 2 3 4 5; do
    expect_message "$text" ctrl e
    if screenshot_while_message status; then
      width=$(status_width "$SHOT")
      case $1 in
        saved) [ "$width" -ge "$MIN_WIDTH" ] ||
          fail "\"$text\" in the trace, but the green status text on the screen is $width pixels wide" ;;
        failed)
          [ "$width" -eq 0 ] || fail "\"$text\" is drawn in green, the colour of what was done"
          width=$(status_width "$SHOT" "$WARNING")
          [ "$width" -ge "$MIN_WIDTH" ] ||
            fail "\"$text\" in the trace, but the orange status text on the screen is $width pixels wide" ;;
      esac
      return 0
    fi
  done
  fail "five \"$text\" messages were each gone before a screenshot of them was done"
}

no_status_text() { [ "$(status_width "$1")" -eq 0 ]; }

# Waits until the message is gone, cleared in the trace and off the screen, so that the next one is
# told apart from it.
wait_for_no_status() {
  wait_for_message_gone
  wait_for_screen status "the status message to leave the screen" no_status_text
}

start_app

# A town with a road, a run of paths and a house, and the path network shown.
press_key 3; click 1 $(square_centre 20 12)
press_key 2
read -r x y < <(square_centre 30 20)
move_to "$x" "$y"
button_down 1
for col in 31 32 33; do read -r x y < <(square_centre "$col" 20); move_to "$x" "$y"; done
button_up 1
press_key 6; click 1 $(square_centre 40 15)
press_key F1

# Right Control with E writes nothing. Given by its key code (105 in the X server's keyboard map):
# xdotool presses Left Control as well for the key name Control_R.
mark=$(log_mark)
press_keys 105 e
[ ! -e "$PICTURE" ] || fail "Right Control + E wrote a picture"
message_after "$mark" && fail "Right Control + E showed the message \"$STATUS_TEXT\""
[ "$(status_width "$(screenshot right-control)")" -eq 0 ] || fail "Right Control + E showed a message"

# Zoomed in and panned, Control+E writes the picture; the screen stays as it was but for the message.
wheel 6 640 360
move_to 640 360
button_down 2
for _ in 1 2 3; do move_by -30 -20; done
button_up 2
park_cursor
before=$(screenshot before-picture)
export_picture saved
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

# The editor may write no file larger than 64 KiB: less than the picture (about 200 KB). Its output
# reaches program.log through a pipe, which the limit leaves alone. The new picture is cut short, the
# earlier one stays.
prlimit --pid "$APP_PID" --fsize=65536: || fail "could not limit the editor's file size"
export_picture failed
cmp -s "$PICTURE" "$WORKDIR/earlier.png" || fail "a picture cut short by the file-size limit changed saves/town.png"
[ "$(ls -A "$WORKDIR/saves")" = town.png ] || fail "a failed picture left files behind: $(ls -A "$WORKDIR/saves")"
prlimit --pid "$APP_PID" --fsize=unlimited: || fail "could not lift the file-size limit"
wait_for_no_status

# A file stands where the folder should be.
mv "$WORKDIR/saves" "$WORKDIR/saves-aside"
printf 'not a folder\n' > "$WORKDIR/saves"
export_picture failed
[ "$(cat "$WORKDIR/saves")" = "not a folder" ] || fail "a picture changed the file in the place of saves/"
rm "$WORKDIR/saves"
mv "$WORKDIR/saves-aside" "$WORKDIR/saves"
wait_for_no_status

# A folder stands where the picture should be.
mv "$PICTURE" "$WORKDIR/picture-aside.png"
mkdir "$PICTURE"
export_picture failed
[ -d "$PICTURE" ] && [ -z "$(ls -A "$PICTURE")" ] || fail "a picture changed the folder in its place"
rmdir "$PICTURE"
mv "$WORKDIR/picture-aside.png" "$PICTURE"
wait_for_no_status

# Unblocked, the picture is written again, with the new building.
export_picture saved
! cmp -s "$PICTURE" "$WORKDIR/earlier.png" || fail "the picture after the building was placed is the earlier one"

stop_app
echo "PASS: Control+E writes the whole town as a picture, leaves the view alone, and fails safely"
