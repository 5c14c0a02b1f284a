# A person builds a town with every tool, saves it, spoils it, loads it back and saves again:
# both saves must be exactly the file that town gives.
source "$(dirname "$0")/harness.sh"

start_app

# Path is the tool at start-up: paint a run of five squares by holding the left button.
read -r x y < <(square_centre 30 20)
move_to "$x" "$y"
button_down 1
# Each square is under the cursor for two frames or more (move_to waits for them).
for col in 31 32 33 34; do
  read -r x y < <(square_centre "$col" 20)
  move_to "$x" "$y"
done
button_up 1
# The right button erases one of them.
click 3 $(square_centre 32 20)

# A road (key 3) is placed on the press only, however the mouse sweeps.
press_key 3
read -r x y < <(square_centre 40 20)
move_to "$x" "$y"
button_down 1
move_to $(square_centre 44 20)
button_up 1

# Track (key 4) turned once, track corner (key 5) turned twice, by the right button.
press_key 4
click 3 $(square_centre 50 20)
click 1 $(square_centre 50 20)
press_key 5
click 3 $(square_centre 55 24)
click 3 $(square_centre 55 24)
click 1 $(square_centre 55 24)

# Buildings: red house (6), house (7), pizza shop (8); the right button removes the pizza shop
# from one of its squares, and it is placed again further right.
press_key 6; click 1 $(square_centre 40 30)
press_key 7; click 1 $(square_centre 50 30)
press_key 8; click 1 $(square_centre 60 30)
click 3 $(square_centre 61 31)
click 1 $(square_centre 64 30)

expected="$WORKDIR/expected.json"
cat > "$expected" <<'JSON'
{
  "rows": 45,
  "cols": 80,
  "tiles": [
    {"x": 30, "y": 20, "type": 1, "rotation": 0},
    {"x": 31, "y": 20, "type": 1, "rotation": 0},
    {"x": 33, "y": 20, "type": 1, "rotation": 0},
    {"x": 34, "y": 20, "type": 1, "rotation": 0},
    {"x": 40, "y": 20, "type": 2, "rotation": 0},
    {"x": 41, "y": 20, "type": 2, "rotation": 0},
    {"x": 50, "y": 20, "type": 3, "rotation": 90},
    {"x": 40, "y": 21, "type": 2, "rotation": 0},
    {"x": 41, "y": 21, "type": 2, "rotation": 0},
    {"x": 55, "y": 24, "type": 4, "rotation": 180},
    {"x": 56, "y": 24, "type": 4, "rotation": 180},
    {"x": 57, "y": 24, "type": 4, "rotation": 180},
    {"x": 55, "y": 25, "type": 4, "rotation": 180},
    {"x": 56, "y": 25, "type": 4, "rotation": 180},
    {"x": 57, "y": 25, "type": 4, "rotation": 180},
    {"x": 55, "y": 26, "type": 4, "rotation": 180},
    {"x": 56, "y": 26, "type": 4, "rotation": 180},
    {"x": 57, "y": 26, "type": 4, "rotation": 180}
  ],
  "buildings": [
    {"x": 40, "y": 30, "type": 1},
    {"x": 50, "y": 30, "type": 2},
    {"x": 64, "y": 30, "type": 3}
  ]
}
JSON

save_town
[ -f "$WORKDIR/saves/world.json" ] || fail "Control+S wrote no saves/world.json"
cmp -s "$expected" "$WORKDIR/saves/world.json" ||
  fail "the saved file differs from the town built: $(diff "$expected" "$WORKDIR/saves/world.json" | head -20)"
# Every screenshot to be compared is taken with the same tool (the house) and the cursor parked.
press_key 7
park_cursor
built=$(screenshot town-built)

# Spoil the town: erase the road, remove the house, paint elsewhere.
press_key 2
click 3 $(square_centre 41 21)
click 1 $(square_centre 10 40)
press_key 7
click 3 $(square_centre 51 31)

park_cursor
spoiled=$(screenshot town-spoiled)

# Load brings it back whole, on the screen as in the file; a second save writes the same file again.
expect_message "World loaded!" ctrl l
park_cursor
loaded=$(screenshot town-loaded)
# The load shows at once: the spoiled road square (41, 21) is drawn again...
read -r x0 y0 x1 y1 < <(changed_box "$spoiled" "$loaded")
[ "$x0" != none ] || fail "the screen did not change after Control+L"
read -r rx ry < <(square_centre 41 21)
[ "$x0" -le "$rx" ] && [ "$rx" -le "$x1" ] && [ "$y0" -le "$ry" ] && [ "$ry" -le "$y1" ] ||
  fail "after Control+L the spoiled road did not come back on the screen (changes in $x0 $y0 $x1 $y1)"
# ...and the screen is the built town's but for the status message and its file line at the top.
read -r x0 y0 x1 y1 < <(changed_box "$built" "$loaded")
[ "$x0" = none ] || [ "$y1" -lt 60 ] ||
  fail "after Control+L the screen differs from the town built in $x0 $y0 $x1 $y1"
rm "$WORKDIR/saves/world.json"
save_town
cmp -s "$expected" "$WORKDIR/saves/world.json" ||
  fail "after Control+L the town is not the one saved: $(diff "$expected" "$WORKDIR/saves/world.json" | head -20)"

stop_app
echo "PASS: painted, erased, turned and placed; saved and loaded back exactly"
