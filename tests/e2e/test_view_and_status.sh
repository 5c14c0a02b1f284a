# Zoom and pan, then a click paints the square under the cursor, drawn at the zoomed size; the status
# message of a save shows, and goes when its two seconds are over.
source "$(dirname "$0")/harness.sh"

start_app

# At zoom 1 the middle button does not pan: a click lands on the square at the cursor.
button_down 2
move_by 40 30
button_up 2
click 1 $(square_centre 60 35)

# Zoom in ten notches about (700, 400), pan by dragging with the middle button, then click.
wheel 10 700 400
move_to 700 400
button_down 2
for _ in 1 2 3 4; do move_by -25 -15; done
button_up 2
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
# The status message: green text at the top centre while the trace shows "World saved!" up (a screenshot
# done after it was cleared tells nothing: then the town is saved again), then cleared by the trace
# and gone from the screen. It lasts two seconds of frame time, which never runs ahead of the wall
# clock and counts 1/60 s or more a frame (60 frames a second at most), however busy the machine: so
# from Control+S to the trace's "status cleared" two seconds or more of wall time pass, and from the
# frame that set it to the one that cleared it no more than 130 frames (120, and a margin).
for attempt in 1 2 3 4 5; do
  keys_at=$(date +%s.%N)
  save_town
  screenshot_while_message status-shown && break
  [ "$attempt" -lt 5 ] || fail "five \"World saved!\" messages were each gone before a screenshot of them was done"
done
shown=$SHOT
grep -q '{"x": 60, "y": 35, "type": 1, "rotation": 0}' "$WORKDIR/saves/world.json" ||
  fail "the click at zoom 1 did not paint square (60, 35): $(cat "$WORKDIR/saves/world.json")"
[ "$(grep -c '"type": 1' "$WORKDIR/saves/world.json")" -eq 2 ] || fail "expected exactly two path squares"
[ "$(count_color "$shown" 540 10 200 30 0,228,48)" -gt 20 ] || fail "no \"World saved!\" message at the top"
set_frame=$(frame_of_line "$STATUS_LINE")
wait_for_message_gone
cleared_at=$(date +%s.%N)
cleared_frame=$(frame_of_line "$CLEARED_LINE")
shown_for=$(awk -v from="$keys_at" -v to="$cleared_at" 'BEGIN { printf "%.2f", to - from }')
awk -v s="$shown_for" 'BEGIN { exit !(s >= 2) }' ||
  fail "the message was cleared $shown_for s after Control+S, less than two seconds"
[ $((cleared_frame - set_frame)) -le 130 ] ||
  fail "the message set at frame $set_frame was cleared only at frame $cleared_frame, more than 130 frames later"
no_status_text() { [ "$(count_color "$1" 540 10 200 30 0,228,48)" -eq 0 ]; }
wait_for_screen status-gone "the status message to leave the screen once the trace cleared it" no_status_text

stop_app
echo "PASS: zoom, pan, picking and the status message"
