# The toy box opens into the tray and closes when clicked, can be dragged, and a press on it never
# paints the squares beneath.
source "$(dirname "$0")/harness.sh"

# The screen stands still: a screenshot equals one taken at least four frames before. While the toy
# box opens or closes it takes a step every 0.03 s of frame time, and a frame counts 1/60 s or more (60
# frames a second at most), so four frames apart always differ until it is done.
STILL_BEFORE=
# The earlier screenshot is compared before the new one takes its place.
screen_still() {
  if [ -n "$STILL_BEFORE" ] && same_picture "$STILL_BEFORE" "$1"; then return 0; fi
  STILL_BEFORE="$WORKDIR/still-before.png"
  cp "$1" "$STILL_BEFORE"
  wait_frames 4 "frames between two screenshots"
  return 1
}
# The screen is the same as the screenshot $SAME_AS.
screen_same() { same_picture "$SAME_AS" "$1"; }

start_app
# The closed box's picture starts at (width - 186, 20); click inside it.
box_x=$((WINDOW_W - 186 + 80)); box_y=80
park_cursor
closed=$(screenshot closed)
click 1 "$box_x" "$box_y"
park_cursor
STILL_BEFORE=
wait_for_screen opened "the toy box to stop moving after it was clicked" screen_still
opened=$SHOT
read -r x0 y0 x1 y1 < <(changed_box "$closed" "$opened")
[ -n "${x1:-}" ] || fail "clicking the toy box changed nothing on screen"
[ "$x0" -ge $((WINDOW_W - 200)) ] && [ "$y1" -le 300 ] || fail "the change ($x0,$y0)-($x1,$y1) is not at the toy box"

click 1 "$box_x" "$box_y"
park_cursor
SAME_AS=$closed
wait_for_screen closed-again "the toy box to close to the picture it started with" screen_same

# Hold the button on the box without moving: nothing is painted under it.
move_to "$box_x" "$box_y"
button_down 1
wait_frames 30 "frames with the button held on the toy box"
button_up 1
# A press and release without moving is a click: it opened. Close it again.
park_cursor
SAME_AS=$opened
wait_for_screen opened-again "the toy box to open after the button was held on it" screen_same
click 1 "$box_x" "$box_y"
park_cursor
SAME_AS=$closed
wait_for_screen closed-after-hold "the toy box to close again" screen_same

# Drag it 300 pixels left and 200 down.
move_to "$box_x" "$box_y"
button_down 1
for _ in $(seq 10); do move_by -30 20; done
button_up 1
park_cursor
moved=$(screenshot moved)
read -r x0 y0 x1 y1 < <(changed_box "$closed" "$moved")
[ "$x0" -le $((WINDOW_W - 186 - 300 + 60)) ] && [ "$y1" -ge 220 ] || fail "the toy box did not follow the drag: changes ($x0,$y0)-($x1,$y1)"

save_town
[ "$(grep -c '"type"' "$WORKDIR/saves/world.json")" -eq 0 ] ||
  fail "pressing or dragging the toy box painted the grid: $(cat "$WORKDIR/saves/world.json")"

stop_app
echo "PASS: the toy box opens, closes and drags, and paints nothing"
