# Work is never lost on exit: Escape with an unsaved town writes saves/world-unsaved.json, says so and
# ends with status 0; the next start offers it for five seconds, and Control+R restores it as an
# undoable change. A kill from the terminal keeps the town the same way; a saved town writes nothing.
source "$(dirname "$0")/harness.sh"

tile() { echo "{\"x\": $1, \"y\": $2, \"type\": $3, \"rotation\": ${4:-0}}"; }
unsaved="$WORKDIR/saves/world-unsaved.json"
# Green status text at the top centre of the window, in screenshot $1.
status_shown() { [ "$(count_color "$1" $((WINDOW_W / 2 - 200)) 10 400 30 0,228,48)" -gt 20 ]; }
status_hidden() { ! status_shown "$1"; }
# No status message at start-up: none in the trace (a message set at start-up is printed in the first
# frame's update) and none on the screen.
expect_no_message_at_start() {
  ! message_after 0 || fail "$1: the status message \"$STATUS_TEXT\" at start-up"
  status_hidden "$(screenshot "$2")" || fail "$1: a status message on the screen at start-up"
}

start_app
expect_no_message_at_start "nothing kept" first-start
click 1 $(square_centre 3 4)
click 1 $(square_centre 4 4)
press_key 6
click 1 $(square_centre 10 10)
stop_app
[ -f "$unsaved" ] || fail "Escape with an unsaved town wrote no saves/world-unsaved.json"
town_json 45 80 "$(tile 3 4 1)
$(tile 4 4 1)" '{"x": 10, "y": 10, "type": 1}' > "$WORKDIR/expected-1.json"
cmp -s "$WORKDIR/expected-1.json" "$unsaved" || fail "the kept town is not the town: $(diff "$WORKDIR/expected-1.json" "$unsaved")"
grep -q "saves/world-unsaved.json" "$LOG" || fail "no line naming the kept file: $(grep -v '^trace: ' "$LOG" | tail -3)"

# The next start offers the kept town for five seconds of frame time. No frame counts more than its
# real length, nor more than 0.1 s, and at 60 frames a second at most each counts 1/60 s or more; a busy
# machine only makes frames longer. So these checks hold however slow the machine is:
# - the offer is the first message, set before the first frame, and on the screen once the first frames
#   are presented: a screenshot counts when the trace has not cleared the offer by the time it is done
#   (should it have, this script was held up for five seconds, the screenshot tells nothing, and the
#   editor is started again);
# - 130 frames after it was set (over two seconds of frame time: a two-second message would be gone)
#   the offer is still on the screen, again in a screenshot done before the trace clears it. On a
#   machine so slow that five seconds of frame time are over by then, this look tells nothing and the
#   next check stands in for it;
# - the trace clears it, and not too soon by the wall clock. Frame F was the last presented at wall
#   time T, at the first look after the start (FIRST_SEEN_AT and FIRST_SEEN_FRAME). Frames up to F+2
#   count 0.1 s each at most, and frame F+3 and later ones no more than the real time after T: their
#   times are measured from the end of frame F+2, which comes after line F+1 is printed, after T. So
#   the five seconds end at least 5 - 0.1 (F+2) seconds after T (about four and a half); a two-second
#   message ends about two seconds after T;
# - it is cleared at most 320 frames after it was set (five seconds at 60 frames a second, and a margin),
#   and then it leaves the screen.
offer="Unsaved town kept: Ctrl+R restores it"
for attempt in 1 2 3; do
  start_app
  message_after 0 || fail "no status message at start-up, with a kept town newer than the world file"
  [ "$STATUS_TEXT" = "$offer" ] || fail "the first status message at start-up is \"$STATUS_TEXT\", not the offer"
  screenshot_while_message offer-at-start && break
  [ "$attempt" -lt 3 ] || fail "the offer was gone before a screenshot was done, at three starts in a row"
  stop_app
done
status_shown "$SHOT" || fail "no \"$offer\" on the screen at start-up"
offer_frame=$(frame_of_line "$STATUS_LINE")
[ "$offer_frame" -eq 1 ] || fail "the offer was set in the update of frame $offer_frame, not of the first frame"
wait_for_frame $((offer_frame + 130)) "130 frames after the offer was set"
if screenshot_while_message offer-later; then
  status_shown "$SHOT" || fail "the offer was gone from the screen 130 frames after it was set"
else
  echo "note: the offer was over before frame $((offer_frame + 130)) was looked at (a slow machine); the wall clock stands in"
fi
wait_for_message_gone
cleared_at=$(date +%s.%N)
cleared_frame=$(frame_of_line "$CLEARED_LINE")
shown_for=$(awk -v from="$FIRST_SEEN_AT" -v to="$cleared_at" 'BEGIN { printf "%.2f", to - from }')
at_least=$(awk -v f="$FIRST_SEEN_FRAME" 'BEGIN { printf "%.2f", 5 - 0.1 * (f + 2) }')
awk -v s="$shown_for" -v least="$at_least" 'BEGIN { exit !(s >= least) }' ||
  fail "the offer was cleared $shown_for s after frame $FIRST_SEEN_FRAME was presented, less than the $at_least s that five seconds of frame time take"
[ "$cleared_frame" -le $((offer_frame + 320)) ] ||
  fail "the offer was cleared at frame $cleared_frame, over 320 frames after frame $offer_frame, where it was set"
wait_for_screen offer-gone "the offer to leave the screen" status_hidden
expect_title "Brindlewick" "the empty town at start-up is not marked unsaved"

# Control+R brings it back, unsaved; Control+Z takes the restore back like a load.
expect_message "Unsaved town restored!" ctrl r
expect_title "Brindlewick *" "a restored town counts as unsaved"
press_keys ctrl z
expect_title "Brindlewick" "undoing the restore gives back the empty town"
press_keys ctrl y
save_town
cmp -s "$WORKDIR/expected-1.json" "$WORKDIR/saves/world.json" || fail "Control+R did not restore the kept town"
cmp -s "$WORKDIR/expected-1.json" "$unsaved" || fail "the kept file changed"

# Saved: Escape writes nothing, and the kept file, now older than the world file, is not offered.
touch -d '1 minute ago' "$unsaved"
kept_before=$(stat -c %Y "$unsaved")
stop_app
[ "$(stat -c %Y "$unsaved")" = "$kept_before" ] || fail "a saved town was written to the kept file at exit"
grep -q "^Brindlewick: .*world-unsaved" "$LOG" && fail "a line about keeping a town that was saved"
start_app
expect_no_message_at_start "a kept file older than the world file was offered" older-kept-file

# A kill from the terminal (SIGTERM) ends the editor in order and keeps the town too.
click 1 $(square_centre 20 20)
kill -TERM "$APP_PID"
wait_for_app_end "after SIGTERM"
[ "$APP_STATUS" -eq 0 ] || fail "after SIGTERM the program ended with status $APP_STATUS"
grep -q '{"x": 20, "y": 20, "type": 1, "rotation": 0}' "$unsaved" || fail "SIGTERM did not keep the unsaved town"

echo "PASS: unsaved work kept at Escape and at SIGTERM, offered and restored at the next start"
