# Control+G records the town at play as saves/town.gif while the editor goes on: a progress bar in the
# bottom panel shows how far it is, a second Control+G only says that one is under way, and the file
# written is the one brindlewick --export writes of the same town (play off: from the start of play).
# The town is left as it was. Escape while it works cancels it and writes nothing, and does not quit.
source "$(dirname "$0")/harness.sh"

tile() { echo "{\"x\": $1, \"y\": $2, \"type\": $3, \"rotation\": ${4:-0}}"; }
building() { echo "{\"x\": $1, \"y\": $2, \"type\": $3}"; }

# Houses and a pizza shop on a path, and a road with its cars.
tiles=""
for col in $(seq 10 40); do tiles+="$(tile "$col" 20 1)"$'\n'; done
# A road piece covers 2 x 2 squares, each an entry of its own.
for row in 26 27; do for col in $(seq 10 41); do tiles+="$(tile "$col" "$row" 2)"$'\n'; done; done
tiles+="$(tile 9 26 1)"$'\n'"$(tile 42 26 1)"$'\n'
buildings=""
for col in 10 14 18 22 26; do buildings+="$(building "$col" 17 2)"$'\n'; done
buildings+="$(building 31 17 3)"$'\n'
mkdir -p "$WORKDIR/saves"
town_json 45 80 "$tiles" "$buildings" > "$WORKDIR/saves/world.json"

MOVIE=$WORKDIR/saves/town.gif
# The bar's fill is raylib's SKYBLUE, which nothing else in the bottom panel shows.
BAR_COLOUR=102,191,255
bar_pixels() { count_color "$1" $((WINDOW_W - 220)) $((WINDOW_H - 55)) 220 25 "$BAR_COLOUR"; }
bar_shown() { [ "$(bar_pixels "$1")" -ge 50 ]; }
no_bar() { [ "$(bar_pixels "$1")" -eq 0 ]; }

start_app
expect_message "World loaded!" ctrl l
save_town
cp "$WORKDIR/saves/world.json" "$WORKDIR/saved-before.json"
park_cursor
no_bar "$(screenshot before)" || fail "a progress bar shows before any recording"

# The recording, and a second Control+G while it works.
expect_message "Recording town.gif" ctrl g
wait_for_line "trace: recording started"
expect_message "Already recording town.gif" ctrl g
[ "$(count_lines "trace: recording started")" -eq 1 ] || fail "a second Control+G started another recording"
wait_for_line "trace: recording 10%"
wait_for_screen recording "the progress bar in the bottom panel" bar_shown
[ ! -e "$MOVIE" ] || fail "saves/town.gif was there before the recording ended"
# Each tenth in turn, so that no wait is longer than a tenth of the recording.
for percent in 20 30 40 50 60 70 80 90; do wait_for_line "trace: recording $percent%"; done
wait_for_line "trace: recording ended"
grep -qxF 'trace: status "Moving picture saved: town.gif"' "$LOG" ||
  fail "the recording ended without \"Moving picture saved: town.gif\": $(grep '^trace: status' "$LOG" | tail -n 1)"
grep -qxF 'trace: detail "saves/town.gif"' "$LOG" || fail "the message does not say where the file went"
park_cursor
wait_for_screen after "the progress bar to leave the bottom panel" no_bar

# Six seconds at twenty frames a second, the size of the background, and the very bytes the command
# line writes of the town as saved.
background_size=$(identify -format '%w %h' "$WORKDIR/resources/background00.png")
[ "$(identify -format '%m %W %H\n' "$MOVIE" | sort -u)" = "GIF $background_size" ] ||
  fail "saves/town.gif is not a GIF of $background_size: $(identify -format '%m %W %H\n' "$MOVIE" | sort -u)"
[ "$(identify -format '%n\n' "$MOVIE" | head -n 1)" = 120 ] ||
  fail "saves/town.gif has $(identify -format '%n\n' "$MOVIE" | head -n 1) frames, not 120"
(cd "$WORKDIR" && "$PROGRAM" --export saves/world.json exported.gif) || fail "brindlewick --export failed"
cmp -s "$MOVIE" "$WORKDIR/exported.gif" || fail "saves/town.gif differs from what --export writes of the same town"

# The town is as it was: no unsaved change, and saved again, the same bytes.
expect_title "Brindlewick" "after the recording"
save_town
cmp -s "$WORKDIR/saves/world.json" "$WORKDIR/saved-before.json" || fail "the recording changed the town"

# Escape while it works cancels it: nothing is written, nothing is left behind, and the editor goes on.
rm "$MOVIE" "$WORKDIR/exported.gif"
expect_message "Recording town.gif" ctrl g
wait_for_line "trace: recording started" 2
expect_message "Recording cancelled" Escape
wait_for_line "trace: recording ended" 2
wait_frames 60 "frames after the cancel"
app_ended && fail "Escape while recording quit the editor"
[ "$(ls -A "$WORKDIR/saves")" = world.json ] || fail "a cancelled recording left files: $(ls -A "$WORKDIR/saves")"
[ "$(count_lines 'trace: status "Moving picture saved: town.gif"')" -eq 1 ] || fail "a cancelled recording said it was saved"

stop_app
echo "PASS: Control+G records the town at play with a progress bar, writes what --export writes, and Escape cancels it"
