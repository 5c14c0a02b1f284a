# Zoom and pan, then a click paints the square under the cursor, drawn at the zoomed size; the status
# message of a save shows and is gone two seconds later.
source "$(dirname "$0")/harness.sh"

start_app

# At zoom 1 the middle button does not pan: a click lands on the square at the cursor.
xdotool mousedown 2; sleep 0.05
xdotool mousemove_relative -- 40 30; sleep 0.08
xdotool mouseup 2
click 1 $(square_centre 60 35)

# Zoom in ten notches about (700, 400), pan by dragging with the middle button, then click.
wheel 10 700 400
move_to 700 400
xdotool mousedown 2; sleep 0.05
for _ in 1 2 3 4; do xdotool mousemove_relative -- -25 -15; sleep 0.04; done
sleep 0.05
xdotool mouseup 2
park_cursor
before=$(screenshot before-click)
click 1 640 360
park_cursor
after=$(screenshot after-click)

# What changed on screen (the HUD's grid line aside) is the new piece: about 32 pixels wide at zoom
# near 2, and the point clicked lies on it.
for shot in "$before" "$after"; do
  "$IMAGEMAGICK_CONVERT" "$shot" -fill black -draw "rectangle 0,$((WINDOW_H - 60)) $WINDOW_W,$WINDOW_H" "$shot"
done
read -r x0 y0 x1 y1 < <(changed_box "$before" "$after")
[ -n "${x1:-}" ] || fail "the click drew nothing"
width=$((x1 - x0 + 1)); height=$((y1 - y0 + 1))
[ "$width" -ge 30 ] && [ "$width" -le 34 ] && [ "$height" -ge 30 ] && [ "$height" -le 34 ] ||
  fail "the painted square is ${width}x${height} on screen, not about 32x32"
[ 640 -ge "$x0" ] && [ 640 -le "$x1" ] && [ 360 -ge "$y0" ] && [ 360 -le "$y1" ] ||
  fail "the painted square ($x0,$y0)-($x1,$y1) is not under the click at (640,360)"

# Zoomed all the way out the view snaps back; the first path is where it was put.
wheel -15 700 400
save_town
grep -q '{"x": 60, "y": 35, "type": 1, "rotation": 0}' "$WORKDIR/saves/world.json" ||
  fail "the click at zoom 1 did not paint square (60, 35): $(cat "$WORKDIR/saves/world.json")"
[ "$(grep -c '"type": 1' "$WORKDIR/saves/world.json")" -eq 2 ] || fail "expected exactly two path squares"

# The status message: green text at the top centre now, gone after two seconds.
shown=$(screenshot status-shown)
[ "$(count_color "$shown" 540 10 200 30 0,228,48)" -gt 20 ] || fail "no \"World saved!\" message at the top"
sleep 2.3
gone=$(screenshot status-gone)
[ "$(count_color "$gone" 540 10 200 30 0,228,48)" -eq 0 ] || fail "the status message is still shown after two seconds"

stop_app
echo "PASS: zoom, pan, picking and the status message"
