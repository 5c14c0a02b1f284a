# The window's scale on a 4K screen (CTest runs this one under a 3840 x 2160 Xvfb): the window opens
# at 2x, a painted stroke lands on the squares under the pointer, Tab hides the panels so that a click
# reaches the squares under them, Left Control with - goes to 1x and the window shrinks, a window
# resized between two scales shows the picture at 1x in a border, where a press does nothing, and
# Left Control with = goes back to 2x, the largest that fits the screen. --scale and BRINDLEWICK_SCALE
# choose the scale instead.
source "$(dirname "$0")/harness.sh"

BORDER="24,24,28"

start_app
[ "$(window_size)" = "2560x1440" ] || fail "the window opened at $(window_size), not 2x (2560x1440)"

# A stroke from square (20, 10) to (24, 10), the pointer moved over the middle of each square at 2x;
# on screen it covers 2 x 2 window pixels for each pixel of a square: 160 x 32.
park_cursor
before=$(screenshot before-stroke)
read -r x y < <(square_at 20 10 2)
move_to "$x" "$y"
button_down 1
for col in 21 22 23 24; do
  read -r x y < <(square_at "$col" 10 2)
  move_to "$x" "$y"
done
button_up 1
park_cursor
after=$(screenshot after-stroke)
# Compared around the stroke only (a whole 4K screenshot takes long to compare), from (600, 300).
for shot in "$before" "$after"; do
  "$IMAGEMAGICK_CONVERT" "$shot" -crop 300x100+600+300 +repage "$shot"
done
read -r x0 y0 x1 y1 < <(changed_box "$before" "$after")
[ "$x0 $y0 $x1 $y1" = "40 20 199 51" ] ||
  fail "the stroke changed the window at ($((600 + x0)),$((300 + y0)))-($((600 + ${x1:-0})),$((300 + ${y1:-0}))), not over squares (20..24, 10) at 2x: (640,320)-(799,351)"
save_town
saved_paths_are 20,10 21,10 22,10 23,10 24,10

# The tool panel covers square (2, 2); with the panels hidden, a click there is seen on it.
white_in_panel() { count_color "$1" 20 20 360 40 255,255,255; }
shown=$(white_in_panel "$(screenshot panels-shown)")
[ "$shown" -gt 100 ] || fail "no tool panel text at 2x"
press_key Tab
read -r x y < <(square_at 2 2 2)
click 1 "$x" "$y"
park_cursor
[ "$(white_in_panel "$(screenshot panels-hidden)")" -lt $((shown / 10)) ] || fail "Tab left the tool panel's text showing"
press_key Tab

# Left Control with - goes to 1x: the window shrinks to the picture's size.
expect_message "Scale 1x" ctrl minus
wait_until "the window to shrink to 1280x720" window_size_is 1280x720

# A window resized between 1x and 2x shows the picture at 1x, centred in a plain border.
xdotool windowsize "$WINDOW" 2000 1000
wait_until "the window to take 2000x1000" window_size_is 2000x1000
# Around the picture's top-left corner, at (360, 140): border above and left of it, picture within.
border_shows() {
  [ "$(count_color "$1" 300 100 200 40 "$BORDER")" -eq $((200 * 40)) ] &&
    [ "$(count_color "$1" 300 140 60 100 "$BORDER")" -eq $((60 * 100)) ] &&
    [ "$(count_color "$1" 360 140 140 100 "$BORDER")" -eq 0 ] &&
    [ "$(count_color "$1" 1600 820 40 40 "$BORDER")" -eq 0 ] &&
    [ "$(count_color "$1" 1640 860 40 40 "$BORDER")" -eq $((40 * 40)) ]
}
wait_for_screen bordered "the picture at 1x in a border of 360 x 140 pixels" border_shows
# A press on the border does nothing; one on the picture places on the square under it.
press_key 6
click 1 100 500
click 1 1700 500
read -r x y < <(square_at 30 20 1 360 140)
click 1 "$x" "$y"
press_key 2
read -r x y < <(square_at 70 40 1 360 140)
click 1 "$x" "$y"
save_town
saved_paths_are 20,10 21,10 22,10 23,10 24,10 2,2 70,40
grep -q '{"x": 30, "y": 20, "type": 1}' "$WORKDIR/saves/world.json" ||
  fail "the red house was not placed at (30, 20) alone: $(grep -A4 buildings "$WORKDIR/saves/world.json")"
[ "$(grep -c '"type": [0-9]}' "$WORKDIR/saves/world.json")" -eq 1 ] || fail "a press on the border placed a building"

# Left Control with = goes to 2x, the largest scale that fits this screen with a title bar; once more,
# it stays there and says why.
expect_message "Scale 2x" ctrl equal
wait_until "the window to grow to 2560x1440" window_size_is 2560x1440
expect_message "Scale 2x" ctrl equal
wait_for_line 'trace: detail "The largest scale that fits the screen"'
stop_app

# --scale and BRINDLEWICK_SCALE choose the scale, --scale first.
start_app --scale 3
[ "$(window_size)" = "3840x2160" ] || fail "--scale 3 opened the window at $(window_size)"
stop_app
BRINDLEWICK_SCALE=1 start_app
[ "$(window_size)" = "1280x720" ] || fail "BRINDLEWICK_SCALE=1 opened the window at $(window_size)"
stop_app
BRINDLEWICK_SCALE=1 start_app --scale 2
[ "$(window_size)" = "2560x1440" ] || fail "--scale 2 with BRINDLEWICK_SCALE=1 opened the window at $(window_size)"
stop_app
echo "PASS"
