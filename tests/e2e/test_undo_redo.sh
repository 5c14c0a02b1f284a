# A fast sweep paints a joined path; a sweep, a building and a load are each undone and redone with
# real keys, and every save along the way is byte for byte the save of that moment; the title's
# marker comes and goes with the difference from the last save.
source "$(dirname "$0")/harness.sh"

tile() { echo "{\"x\": $1, \"y\": $2, \"type\": $3, \"rotation\": ${4:-0}}"; }
moment() { cp "$WORKDIR/saves/world.json" "$WORKDIR/moment-$1.json"; }
expect_moment() {
  save_town
  cmp -s "$WORKDIR/moment-$1.json" "$WORKDIR/saves/world.json" ||
    fail "$2: the town is not the one of moment $1: $(diff "$WORKDIR/moment-$1.json" "$WORKDIR/saves/world.json" | head -10)"
}

start_app
expect_title "Brindlewick" "at start-up"
save_town
moment 0

# Path is the tool at start-up. The cursor jumps thirty squares right, fifteen down and twenty left,
# a few frames at each place: every square between is painted, so the path is one joined piece.
read -r x y < <(square_centre 10 10)
move_to "$x" "$y"
button_down 1
for square in "40 10" "40 25" "20 25"; do
  read -r x y < <(square_centre $square)
  move_to "$x" "$y"
done
button_up 1
expect_title "Brindlewick *" "after the sweep"
tiles=""
for col in $(seq 10 40); do tiles+="$(tile "$col" 10 1)"$'\n'; done
for row in $(seq 11 24); do tiles+="$(tile 40 "$row" 1)"$'\n'; done
for col in $(seq 20 40); do tiles+="$(tile "$col" 25 1)"$'\n'; done
town_json 45 80 "$tiles" "" > "$WORKDIR/moment-1.json"
expect_moment 1 "the fast sweep"
expect_title "Brindlewick" "after saving"

# A red house, then a load of another town.
press_key 6
click 1 $(square_centre 5 30)
save_town
moment 2
town_json 45 80 "$(tile 2 2 2)
$(tile 3 2 2)
$(tile 70 2 3 90)
$(tile 2 3 2)
$(tile 3 3 2)" '{"x": 60, "y": 5, "type": 3}' > "$WORKDIR/moment-3.json"
cp "$WORKDIR/moment-3.json" "$WORKDIR/saves/world.json"
expect_message "World loaded!" ctrl l
expect_title "Brindlewick" "after the load"
expect_moment 3 "the load"

# Back through the three changes, then forward again by both redo keys.
for back in 2 1 0; do
  press_keys ctrl z
  expect_title "Brindlewick *" "after an undo to moment $back"
  expect_moment "$back" "undo"
done
press_keys ctrl y
expect_moment 1 "redo with Control+Y"
press_keys ctrl shift z
expect_moment 2 "redo with Control+Shift+Z"
press_keys ctrl y
expect_moment 3 "the load redone"

# The marker follows the difference from the last save: a new square, then its undo.
press_key 2
click 1 $(square_centre 50 40)
expect_title "Brindlewick *" "after a new square"
press_keys ctrl z
expect_title "Brindlewick" "after undoing back to the saved town"

stop_app
echo "PASS: a fast sweep joins up; a sweep, a building and a load undone and redone exactly"
