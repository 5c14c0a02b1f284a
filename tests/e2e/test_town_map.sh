# Control+T writes the town as a Tiled map beside its file, with its pictures: the same files, byte
# for byte, that `brindlewick --export` writes of the town saved. A map that cannot be written says
# why, and every file that was there keeps its bytes.
source "$(dirname "$0")/harness.sh"

start_app

# A town with a road, a run of paths, a turned track and a house.
press_key 3; click 1 $(square_centre 20 12)
press_key 2
read -r x y < <(square_centre 30 20)
move_to "$x" "$y"
button_down 1
for col in 31 32 33; do read -r x y < <(square_centre "$col" 20); move_to "$x" "$y"; done
button_up 1
press_key 4; click 3 $(square_centre 10 5); click 1 $(square_centre 10 5)
press_key 6; click 1 $(square_centre 40 15)
save_town

expect_message "Map saved: town.tmj" ctrl t
[ "$STATUS_TEXT" = "Map saved: town.tmj" ] || fail "Control+T said \"$STATUS_TEXT\""
grep -q '^trace: detail "saves/town.tmj"$' "$LOG" || fail "the message does not say where the map went"

# The command line's map of the saved town, under the same name in a folder of its own.
mkdir -p "$WORKDIR/cli"
(cd "$WORKDIR" && "$PROGRAM" --export saves/world.json cli/town.tmj) || fail "brindlewick --export of the map failed"
for file in "$WORKDIR"/cli/*; do
  name=$(basename "$file")
  cmp -s "$file" "$WORKDIR/saves/$name" || fail "saves/$name is not the command line's $name"
done
[ -s "$WORKDIR/saves/town-ground.png" ] || fail "the map came without its ground tileset"

# A folder in the place of the ground's tileset: the map is not written, the message says why, and the
# map written before keeps its bytes.
cp "$WORKDIR/saves/town.tmj" "$WORKDIR/map-before.tmj"
rm "$WORKDIR/saves/town-ground.png"
mkdir "$WORKDIR/saves/town-ground.png"
press_key 2; click 1 $(square_centre 5 5)
expect_message "Failed to save map!" ctrl t
cmp -s "$WORKDIR/map-before.tmj" "$WORKDIR/saves/town.tmj" || fail "a failed map changed the map written before"
grep -q '^trace: detail "town.tmj: .*town-ground.png' "$LOG" || fail "the failure does not name what was in the way: $(grep '^trace: detail' "$LOG" | tail -1)"

stop_app
echo "PASS: Control+T wrote the command line's map and pictures; a map in the way of a folder said why and wrote nothing"
