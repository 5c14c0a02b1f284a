# The system clipboard and drops, with real X programs on the other side.
# Paste after a copy in the same editor (SDL answers the editor's own read); a holder of the clipboard
# that never answers: the frames go on while the paste waits, "Nothing to paste" follows, the block
# copied earlier is not taken and the clipboard is not taken over; a block of 2 MB served by xclip,
# which hands so long a text over in parts (INCR), pasted whole. Then URI lists dropped on the window:
# two files, a web address, a NUL in a name, a file URI without a full path, a localhost URI with an
# escape beside a web address.
source "$(dirname "$0")/harness.sh"
OWNER=${BRINDLEWICK_CLIPBOARD_OWNER:?"the path of the clipboard_owner helper"}
DROP_FILE=${BRINDLEWICK_DROP_FILE:?"the path of the drop_file helper"}
OWNER_PID=
XCLIP_PID=
end_helpers() {
  local pid
  for pid in $OWNER_PID $XCLIP_PID; do kill "$pid" 2>/dev/null || true; done
  cleanup
}
trap end_helpers EXIT

tile() { echo "{\"x\": $1, \"y\": $2, \"type\": $3, \"rotation\": ${4:-0}}"; }
at() { square_centre "$1" "$2"; }
expect_town() {
  town_json 45 80 "$1" "" >"$WORKDIR/expected.json"
  save_town
  cmp -s "$WORKDIR/expected.json" "$WORKDIR/saves/world.json" ||
    fail "$2: the town is not the expected one: $(diff "$WORKDIR/expected.json" "$WORKDIR/saves/world.json" | head -10)"
}
# The number of the first line after line $1 of the output that matches the pattern $2 whole.
line_after() {
  awk -v mark="$1" -v want="^($2)\$" 'NR > mark && $0 ~ want { print NR; exit }' "$LOG"
}
came_after() { [ -n "$(line_after "$1" "$2")" ]; }
# The number of frames presented between two lines of the output.
frames_between() {
  awk -v from="$1" -v to="$2" 'NR > from && NR < to && /^trace: frame [0-9]+ presented$/ { n++ } END { print n + 0 }' "$LOG"
}
# Control+V, then the clipboard's answer, which must match the pattern; sets READ_LINE and
# ANSWER_LINE, the lines of the read's start and of its answer.
paste_expecting() {
  local mark
  mark=$(log_mark)
  press_keys ctrl v
  wait_until "the clipboard's answer ($1)" came_after "$mark" "trace: clipboard answered: .*"
  ANSWER_LINE=$(line_after "$mark" "trace: clipboard answered: .*")
  READ_LINE=$(line_after "$mark" "trace: clipboard read started")
  [ -n "$READ_LINE" ] || fail "Control+V started no read of the clipboard"
  local answer
  answer=$(sed -n "${ANSWER_LINE}p" "$LOG")
  [[ "$answer" =~ ^trace:\ clipboard\ answered:\ ($1)$ ]] || fail "the clipboard answered \"$answer\", not $1"
}
process_ended() { ! kill -0 "$1" 2>/dev/null; }

start_app

# A path at (10, 10), selected, copied and pasted at (30, 20): the editor holds the clipboard, and SDL
# answers the editor's own read as the frames go on.
press_key 2
click 1 $(at 10 10)
move_to $(at 10 10)
key_down Control_L
button_down 1
button_up 1
key_up Control_L
expect_message "Copied!" ctrl c
paste_expecting "text, [0-9]+ bytes"
click 1 $(at 30 20)
press_key Escape
paths="$(tile 10 10 1)
$(tile 30 20 1)"
expect_town "$paths" "the block copied and pasted in one editor"

# A holder that never answers. The paste waits for it without holding the frames up, then says that
# there is nothing to paste.
"$OWNER" >"$WORKDIR/owner.out" &
OWNER_PID=$!
wait_until "the clipboard to be taken" grep -qx owning "$WORKDIR/owner.out"
paste_expecting "failed"
waited=$(frames_between "$READ_LINE" "$ANSWER_LINE")
# The read waits seconds for the holder, at tens of frames a second; a read that held its frame up
# would have none between.
[ "$waited" -ge 10 ] || fail "only $waited frames were presented while the paste waited for the clipboard"
message_after "$ANSWER_LINE" || wait_until "the message of the failed paste" message_after "$ANSWER_LINE"
[ "$STATUS_TEXT" = "Nothing to paste" ] || fail "the failed paste said \"$STATUS_TEXT\""
# Nothing in hand: a click places the tool's track, not the path of the block copied earlier.
press_key 4
click 1 $(at 50 30)
paths="$paths
$(tile 50 30 3)"
expect_town "$paths" "a click after the failed paste"
kill -0 "$OWNER_PID" 2>/dev/null || fail "the silent holder lost the clipboard: the editor took it over"

# A block of 2 MB (a track piece turned by 90 degrees, after 2,000,000 spaces), served by xclip, which
# hands over a text longer than about a megabyte in parts. In the foreground (-quiet), so that it can
# be ended by its own id.
{
  printf '{"rows": 1, "cols": 1, "tiles": ['
  head -c 2000000 /dev/zero | tr '\0' ' '
  printf '{"x": 0, "y": 0, "type": 3, "rotation": 90}], "buildings": []}'
} >"$WORKDIR/block.json"
block_bytes=$(wc -c <"$WORKDIR/block.json")
xclip -quiet -selection clipboard -i "$WORKDIR/block.json" >"$WORKDIR/xclip.out" 2>&1 &
XCLIP_PID=$!
# The silent holder ends when it loses the clipboard.
wait_until "xclip to take the clipboard" process_ended "$OWNER_PID"
wait "$OWNER_PID" || true
OWNER_PID=
move_to $(at 40 35)
paste_expecting "text, $block_bytes bytes"
click 1 $(at 40 35)
press_key Escape
paths="$paths
$(tile 40 35 3 90)"
expect_town "$paths" "the 2 MB block pasted"
[ "$("$OWNER" --type)" = INCR ] || fail "xclip handed the block over whole, not in parts: the test no longer reads INCR"

# A copy takes the clipboard back from xclip, and the editor's own paste works again: the path of
# (10, 10), not xclip's track.
move_to $(at 10 10)
key_down Control_L
button_down 1
button_up 1
key_up Control_L
expect_message "Copied!" ctrl c
paste_expecting "text, [0-9]+ bytes"
click 1 $(at 60 10)
press_key Escape
paths="$(tile 10 10 1)
$(tile 60 10 1)
$(tile 30 20 1)
$(tile 50 30 3)
$(tile 40 35 3 90)"
expect_town "$paths" "the editor's own paste after xclip's"
# xclip waits on for the end of the transfer that --type began; it is ended here.
kill "$XCLIP_PID" 2>/dev/null || true
wait "$XCLIP_PID" 2>/dev/null || true
XCLIP_PID=

# Drops. Each says what it opened and what it did not, and is opened once.
town_json 45 80 "$(tile 5 5 1)" "" >"$WORKDIR/a.json"
town_json 45 80 "$(tile 6 6 1)" "" >"$WORKDIR/b.json"
town_json 45 80 "$(tile 7 7 1)" "" >"$WORKDIR/my town.json"
mkdir -p "$WORKDIR/dir"
cp "$WORKDIR/b.json" "$WORKDIR/dir/a"
# Drops the URIs on the window and waits for the message; DETAIL_TEXT is its second line, if any.
drop() {
  local mark x y
  mark=$(log_mark)
  read -r x y <<<"$(at 20 20)"
  "$DROP_FILE" --uris "$WINDOW" $((WINDOW_X + x)) $((WINDOW_Y + y)) "$@" || fail "the window did not take the drop of $*"
  wait_until "a status message after the drop of $*" message_after "$mark"
  DETAIL_TEXT=$(sed -n "$((STATUS_LINE + 1))p" "$LOG" | sed -n 's/^trace: detail "\(.*\)"$/\1/p')
}
expect_drop() {
  local status=$1 detail=$2
  shift 2
  drop "$@"
  [ "$STATUS_TEXT" = "$status" ] || fail "the drop of $* said \"$STATUS_TEXT\", not \"$status\""
  [ "$DETAIL_TEXT" = "$detail" ] || fail "the drop of $* said below \"$DETAIL_TEXT\", not \"$detail\""
}
expect_drop "Opened a.json" "The other dropped file was not opened" "file://$WORKDIR/a.json" "file://$WORKDIR/b.json"
expect_title "Brindlewick - a.json" "after the drop of two files"
# SDL's own reading of the drop acts on nothing: one undo takes the one open back.
press_keys ctrl z
expect_title "Brindlewick" "after the undo of the drop"
press_keys ctrl y
expect_title "Brindlewick - a.json" "after the redo of the drop"
expect_drop "Not opened: http://x/a.json is not a file" "" "http://x/a.json"
expect_drop "Not opened: file:///dir/a%00.json holds a NUL, which no file name can" "" "file:///dir/a%00.json"
drop "file://$WORKDIR/dir/a%00.json"
[ "$STATUS_TEXT" != "Opened a" ] || fail "a NUL in a dropped name cut the name short"
expect_drop "Not opened: file:a.json names no file by its full path" "" "file:a.json"
expect_title "Brindlewick - a.json" "after the drops that opened nothing"
expect_drop "Opened my town.json" "Not opened: http://x/b.json is not a file" \
  "http://x/b.json" "file://localhost${WORKDIR// /%20}/my%20town.json"
expect_title "Brindlewick - my town.json" "after the drop of a localhost URI"
# The town opened is the file's: saved again, it is what was dropped.
cp "$WORKDIR/my town.json" "$WORKDIR/expected.json"
expect_message "World saved!" ctrl s
cmp -s "$WORKDIR/expected.json" "$WORKDIR/my town.json" || fail "the dropped town was not the file's"

stop_app
echo "PASS: paste after copy, a silent clipboard holder, 2 MB pasted from xclip in parts, drops of every kind"
