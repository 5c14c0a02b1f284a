# The toy box opens into the tray and closes when clicked, can be dragged, and a press on it never
# paints the squares beneath.
source "$(dirname "$0")/harness.sh"

start_app
# The closed box's picture starts at (width - 186, 20); click inside it.
box_x=$((WINDOW_W - 186 + 80)); box_y=80
park_cursor
closed=$(screenshot closed)
click 1 "$box_x" "$box_y"
sleep 1.2
park_cursor
opened=$(screenshot opened)
read -r x0 y0 x1 y1 < <(changed_box "$closed" "$opened")
[ -n "${x1:-}" ] || fail "clicking the toy box changed nothing on screen"
[ "$x0" -ge $((WINDOW_W - 200)) ] && [ "$y1" -le 300 ] || fail "the change ($x0,$y0)-($x1,$y1) is not at the toy box"

click 1 "$box_x" "$box_y"
sleep 1.2
park_cursor
closed_again=$(screenshot closed-again)
[ "$(changed_box "$closed" "$closed_again")" = "none" ] || fail "the toy box did not close to the picture it started with"

# Hold the button on the box without moving: nothing is painted under it.
move_to "$box_x" "$box_y"
xdotool mousedown 1; sleep 0.5; xdotool mouseup 1; sleep 0.1
sleep 1.2  # it opened: close it again
click 1 "$box_x" "$box_y"
sleep 1.2

# Drag it 300 pixels left and 200 down.
move_to "$box_x" "$box_y"
xdotool mousedown 1; sleep 0.05
for _ in $(seq 10); do xdotool mousemove_relative -- -30 20; sleep 0.04; done
sleep 0.08
xdotool mouseup 1
park_cursor
moved=$(screenshot moved)
read -r x0 y0 x1 y1 < <(changed_box "$closed" "$moved")
[ "$x0" -le $((WINDOW_W - 186 - 300 + 60)) ] && [ "$y1" -ge 220 ] || fail "the toy box did not follow the drag: changes ($x0,$y0)-($x1,$y1)"

save_town
[ "$(grep -c '"type"' "$WORKDIR/saves/world.json")" -eq 0 ] ||
  fail "pressing or dragging the toy box painted the grid: $(cat "$WORKDIR/saves/world.json")"

stop_app
echo "PASS: the toy box opens, closes and drags, and paints nothing"
