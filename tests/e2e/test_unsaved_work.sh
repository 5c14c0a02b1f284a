# Work is never lost on exit: Escape with an unsaved town writes saves/world-unsaved.json, says so and
# ends with status 0; the next start offers it for five seconds, and Control+R restores it as an
# undoable change. A kill from the terminal keeps the town the same way; a saved town writes nothing.
source "$(dirname "$0")/harness.sh"

tile() { echo "{\"x\": $1, \"y\": $2, \"type\": $3, \"rotation\": ${4:-0}}"; }
unsaved="$WORKDIR/saves/world-unsaved.json"
# Green status text at the top centre of the window.
status_shown() { [ "$(count_color "$(screenshot status)" $((WINDOW_W / 2 - 200)) 10 400 30 0,228,48)" -gt 20 ]; }

start_app
status_shown && fail "a status message at the first start, with nothing kept"
click 1 $(square_centre 3 4)
click 1 $(square_centre 4 4)
press_key 6
click 1 $(square_centre 10 10)
stop_app
[ -f "$unsaved" ] || fail "Escape with an unsaved town wrote no saves/world-unsaved.json"
town_json 45 80 "$(tile 3 4 1)
$(tile 4 4 1)" '{"x": 10, "y": 10, "type": 1}' > "$WORKDIR/expected-1.json"
cmp -s "$WORKDIR/expected-1.json" "$unsaved" || fail "the kept town is not the town: $(diff "$WORKDIR/expected-1.json" "$unsaved")"
grep -q "saves/world-unsaved.json" "$WORKDIR/program.log" || fail "no line naming the kept file: $(tail -3 "$WORKDIR/program.log")"

# The next start offers the kept town for five seconds: still shown when a two-second message would be
# gone (the window showed its first frame half a second or more before the first look), and gone a
# little after five seconds.
start_app
started=$(date +%s.%N)
status_shown || fail "no \"Unsaved town kept\" message at start-up"
sleep_until() { sleep "$(awk -v from="$started" -v at="$1" -v now="$(date +%s.%N)" 'BEGIN { d = from + at - now; print (d > 0 ? d : 0) }')"; }
sleep_until 1.8
status_shown || fail "the offer was gone within two seconds"
sleep_until 6
status_shown && fail "the offer still showed after six seconds"
[ "$(window_title)" = "Brindlewick" ] || fail "the empty town at start-up is marked unsaved"

# Control+R brings it back, unsaved; Control+Z takes the restore back like a load.
press_keys ctrl r
sleep 0.2
[ "$(window_title)" = "Brindlewick *" ] || fail "a restored town does not count as unsaved"
press_keys ctrl z
sleep 0.1
[ "$(window_title)" = "Brindlewick" ] || fail "undoing the restore did not give back the empty town"
press_keys ctrl y
save_town
cmp -s "$WORKDIR/expected-1.json" "$WORKDIR/saves/world.json" || fail "Control+R did not restore the kept town"
cmp -s "$WORKDIR/expected-1.json" "$unsaved" || fail "the kept file changed"

# Saved: Escape writes nothing, and the kept file, now older than the world file, is not offered.
touch -d '1 minute ago' "$unsaved"
kept_before=$(stat -c %Y "$unsaved")
stop_app
[ "$(stat -c %Y "$unsaved")" = "$kept_before" ] || fail "a saved town was written to the kept file at exit"
grep -q "world-unsaved" "$WORKDIR/program.log" && fail "a line about keeping a town that was saved"
start_app
status_shown && fail "a kept file older than the world file was offered"

# A kill from the terminal (SIGTERM) ends the editor in order and keeps the town too.
click 1 $(square_centre 20 20)
kill -TERM "$APP_PID"
status=0
wait "$APP_PID" || status=$?
APP_PID=
[ "$status" -eq 0 ] || fail "after SIGTERM the program ended with status $status"
grep -q '{"x": 20, "y": 20, "type": 1, "rotation": 0}' "$unsaved" || fail "SIGTERM did not keep the unsaved town"

echo "PASS: unsaved work kept at Escape and at SIGTERM, offered and restored at the next start"
