# The layout tools with real keys and buttons: a road laid as a rectangle with Left Shift, a selection
# with Left Control that stays outlined, copied with Control+C and pasted twice with Control+V and
# clicks, the second paste undone; every save along the way is byte for byte the town of that moment.
# Escape first drops the block in hand, then ends the editor; F2 shows the key sheet and hides it again.
source "$(dirname "$0")/harness.sh"

tile() { echo "{\"x\": $1, \"y\": $2, \"type\": $3, \"rotation\": ${4:-0}}"; }
# The world file of the road rectangles whose top-left squares are given (10 x 2 squares each), in
# the writer's order: row by row.
roads_json() {
  local tiles="" row col corner
  for row in $(seq 0 44); do
    for corner in "$@"; do
      read -r left top <<<"$corner"
      [ "$row" -ge "$top" ] && [ "$row" -le $((top + 1)) ] || continue
      for col in $(seq "$left" $((left + 9))); do tiles+="$(tile "$col" "$row" 2)"$'\n'; done
    done
  done
  town_json 45 80 "$tiles" ""
}
expect_town() {
  save_town
  cmp -s "$WORKDIR/expected-$1.json" "$WORKDIR/saves/world.json" ||
    fail "$2: the town is not the expected one: $(diff "$WORKDIR/expected-$1.json" "$WORKDIR/saves/world.json" | head -10)"
}
at() { square_centre "$1" "$2"; }

start_app

# Road, then Left Shift held from the press at (10, 10) to the release at (19, 11): five road pieces
# side by side, joined into one road.
press_key 3
move_to $(at 10 10)
key_down Shift_L
button_down 1
move_to $(at 15 11)
move_to $(at 19 11)
button_up 1
key_up Shift_L
roads_json "10 10" > "$WORKDIR/expected-road.json"
expect_town road "the rectangle of road"

# The selection: Left Control held from (9, 9) to (20, 12). Its outline stays after the release: the
# top edge's inner two rows of pixels are white (right of the tool panel, which lies over its left end).
move_to $(at 9 9)
key_down Control_L
button_down 1
move_to $(at 20 12)
button_up 1
key_up Control_L
park_cursor
selection_outlined() {
  [ "$(count_color "$1" 200 144 136 2 255,255,255)" -eq 272 ]
}
wait_for_screen selection "the selection's outline" selection_outlined

expect_message "Copied!" ctrl c
press_keys ctrl v
# The block follows the cursor: its pieces are drawn tinted where the cursor is, before any click.
move_to $(at 30 20)
before_paste=$(screenshot before-paste)
move_to $(at 31 20)
[ "$(changed_box "$before_paste" "$(screenshot moved-block)")" != none ] || fail "the block in hand does not follow the cursor"
click 1 $(at 30 20)
# The block's top-left square is the selection's, (9, 9): its road lands one square right of and below
# the cursor's square.
roads_json "10 10" "31 21" > "$WORKDIR/expected-first-paste.json"
expect_town first-paste "the first paste"
click 1 $(at 50 30)
roads_json "10 10" "31 21" "51 31" > "$WORKDIR/expected-second-paste.json"
expect_town second-paste "the second paste, the block still in hand"

press_keys ctrl z
expect_town first-paste "the second paste undone"
wait_for_message_gone

# The key sheet comes and goes, leaving the screen as it was.
park_cursor
without_sheet=$(screenshot without-sheet)
press_key F2
with_sheet=$(screenshot with-sheet)
same_picture "$without_sheet" "$with_sheet" && fail "F2 showed no key sheet"
press_key F2
wait_for_screen sheet-gone "the key sheet hidden again" same_picture "$without_sheet"

# Escape drops the block in hand and the editor goes on; the next Escape ends it.
press_key Escape
wait_frames 5 "frames after the Escape the block took"
stop_app
echo "PASS: a rectangle of road, a selection copied and pasted twice, an undo; Escape drops the block first"
