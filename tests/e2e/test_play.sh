# P brings the town to life: walkers go along the path between the houses and the pizza shop, and
# never leave it; a house with no path at its door shows a sign; the bottom panel says the town plays.
# What is saved, and the town's picture, are the same to the byte with play on as with play off.
source "$(dirname "$0")/harness.sh"

tile() { echo "{\"x\": $1, \"y\": $2, \"type\": $3, \"rotation\": ${4:-0}}"; }
building() { echo "{\"x\": $1, \"y\": $2, \"type\": $3}"; }

# A path along row 20 from column 10 to column 40; houses above it from column 10 on, a pizza shop at
# column 31, and a house far off with no path at its door.
tiles=""
for col in $(seq 10 40); do tiles+="$(tile "$col" 20 1)"$'\n'; done
buildings=""
for col in 10 14 18 22 26 35; do buildings+="$(building "$col" 17 $((col % 8 == 2 ? 1 : 2)))"$'\n'; done
buildings+="$(building 31 17 3)"$'\n'
buildings+="$(building 60 5 2)"$'\n'
mkdir -p "$WORKDIR/saves"
town_json 45 80 "$tiles" "$buildings" > "$WORKDIR/saves/world.json"
cp "$WORKDIR/saves/world.json" "$WORKDIR/town.json"

# The walkers' choices are fixed by the seed, so that a failure can be replayed.
export BRINDLEWICK_SEED=7
start_app
expect_message "World loaded!" ctrl l
park_cursor
wait_for_message_gone
at_rest=$(screenshot at-rest)
expect_message "Picture saved: town.png" ctrl e
cp "$WORKDIR/saves/town.png" "$WORKDIR/picture-at-rest.png"

press_key p
# Walkers leave a second or so after play starts, a little one after another.
wait_frames 180 "the walkers to set off"
playing=$(screenshot playing)
# Bottom panel, left of the middle: the line that says the town plays (gold or orange text).
changes=$("$IMAGEMAGICK_CONVERT" "$at_rest" "$playing" -compose difference -composite -threshold 0 -depth 8 txt:- |
  awk 'NR > 1 && $0 !~ /#000000/ { split($1, p, /[,:]/); print p[1], p[2] }')
[ -n "$changes" ] || fail "nothing on the screen moved after P"
# Every changed pixel lies where a walker on the path can be drawn (the path's row and the row above
# it, which a walker's head reaches into), where the sign over the far house stands, or in the bottom
# panel's play line: no mover ever stands on the grass.
read -r path_left path_top < <(echo "$((10 * 16 - 8)) $((19 * 16))")
read -r path_right path_bottom < <(echo "$((41 * 16 + 8)) $((21 * 16 + 2))")
stray=$(awk -v l="$path_left" -v t="$path_top" -v r="$path_right" -v b="$path_bottom" -v h="$WINDOW_H" '
  { x = $1; y = $2
    onPath = x >= l && x <= r && y >= t && y <= b
    atSign = x >= 60 * 16 && x <= 63 * 16 && y >= 4 * 16 - 24 && y <= 5 * 16
    inPanel = y >= h - 55
    if (!onPath && !atSign && !inPanel) { print x, y; exit } }' <<<"$changes")
[ -z "$stray" ] || fail "something changed off the path and the sign with play on, at $stray"
walker_pixels=$(awk -v l="$path_left" -v t="$path_top" -v r="$path_right" -v b="$path_bottom" \
  '$1 >= l && $1 <= r && $2 >= t && $2 <= b' <<<"$changes" | wc -l)
[ "$walker_pixels" -gt 100 ] || fail "no walkers on the path after P (only $walker_pixels pixels changed there)"
sign_pixels=$(awk '$1 >= 60 * 16 && $1 <= 63 * 16 && $2 >= 4 * 16 - 24 && $2 <= 5 * 16' <<<"$changes" | wc -l)
[ "$sign_pixels" -gt 20 ] || fail "no sign over the house with no path at its door"
panel_pixels=$(awk -v h="$WINDOW_H" '$2 >= h - 55' <<<"$changes" | wc -l)
[ "$panel_pixels" -gt 50 ] || fail "the bottom panel does not say that the town plays"

# Saved and pictured while playing: the same bytes as at rest.
save_town
cmp -s "$WORKDIR/town.json" "$WORKDIR/saves/world.json" ||
  fail "the town saved while playing differs: $(diff "$WORKDIR/town.json" "$WORKDIR/saves/world.json" | head -5)"
expect_message "Picture saved: town.png" ctrl e
cmp -s "$WORKDIR/picture-at-rest.png" "$WORKDIR/saves/town.png" || fail "the town's picture taken while playing shows movers"

# P again: the screen is the town at rest once more.
press_key p
park_cursor
wait_for_message_gone
wait_for_screen back-at-rest "the town at rest again after P" same_picture "$at_rest"

stop_app
echo "PASS: P brings walkers onto the path only, a sign over the house cut off, and changes nothing saved"
