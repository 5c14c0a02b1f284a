# A town named on the command line, its title, its save and its picture (the same pixels as the
# command line's --export, run without a display); Save As and Open through the editor's own prompt
# and through a dialog program; a file dropped on the window; and the undo of an open bringing back
# the file that was current, so that Ctrl+S after it writes that file and never the opened one.
source "$(dirname "$0")/harness.sh"

DROP_FILE=${BRINDLEWICK_DROP_FILE:?"the path of the drop_file helper"}
export BRINDLEWICK_FILE_DIALOG=prompt

# Types text into the window, one key press a character (letters, digits, '.', '-', '_' and ' ').
type_text() {
  local text=$1 i c key
  for ((i = 0; i < ${#text}; i++)); do
    c=${text:i:1}
    case $c in
      .) key=period ;; -) key=minus ;; _) key=underscore ;; " ") key=space ;; *) key=$c ;;
    esac
    press_key "$key"
  done
}

expect_prompt() {
  wait_for_line "trace: prompt \"$1\""
}

# Empties the prompt, which shows TEXT, with one Backspace a character.
clear_prompt() {
  local text=$1 question=$2 i
  for ((i = 0; i < ${#text}; i++)); do press_key BackSpace; done
  expect_prompt "$question"
}

# Presses the keys, answers the prompt that shows CURRENT after QUESTION with NAME and Enter, and
# waits for the message.
answer_prompt() {
  local question=$1 current=$2 name=$3 message=$4
  shift 4
  press_keys "$@"
  expect_prompt "$question$current"
  clear_prompt "$current" "$question"
  type_text "$name"
  expect_prompt "$question$name"
  expect_message "$message" Return
}

has_tile_at() { grep -q "\"x\": $2, \"y\": $3," "$1"; }

cd "$WORKDIR"
town_json 45 80 '{"x": 40, "y": 30, "type": 1, "rotation": 0}' '' >harbour.json
cp harbour.json harbour-before.json

# A file not there yet: the title names it, the first save makes it.
start_app town.json
expect_title "Brindlewick - town.json" "a new town named on the command line"
click 1 $(square_centre 5 5)
expect_title "Brindlewick - town.json *" "after an edit"
save_town
[ -f town.json ] && has_tile_at town.json 5 5 || fail "Ctrl+S did not write the square to town.json"
[ ! -e saves/world.json ] || fail "Ctrl+S wrote the default town too"
expect_title "Brindlewick - town.json" "after the save"

# Its picture beside it, the pixels --export writes with no display at all, overlay or not.
expect_message "Picture saved: town.png" ctrl e
[ -f town.png ] || fail "Ctrl+E did not write town.png beside town.json"
env -u DISPLAY -u WAYLAND_DISPLAY "$PROGRAM" --export town.json exported.png || fail "--export failed"
same_picture town.png exported.png || fail "--export and Ctrl+E wrote different pictures"
press_key F1
expect_message "Picture saved: town.png" ctrl e
env -u DISPLAY -u WAYLAND_DISPLAY "$PROGRAM" --export town.json exported-overlay.png --overlay ||
  fail "--export --overlay failed"
same_picture town.png exported-overlay.png || fail "--export --overlay and Ctrl+E with F1 wrote different pictures"
press_key F1

# Save As, then the same again onto a file that is there: Escape keeps it, and keeps the editor open.
answer_prompt "Save town as: " town.json other.json "Saved as other.json" ctrl shift s
expect_title "Brindlewick - other.json" "after Save As"
cmp -s town.json other.json || fail "Save As wrote something other than the town"
click 1 $(square_centre 6 5)
press_keys ctrl shift s
expect_prompt "Save town as: other.json"
clear_prompt other.json "Save town as: "
type_text harbour.json
press_key Return
expect_prompt "harbour.json exists: Enter replaces it, Escape keeps it"
press_key Escape
wait_for_line "trace: prompt closed"
cmp -s harbour.json harbour-before.json || fail "harbour.json was replaced although Escape kept it"
expect_title "Brindlewick - other.json *" "after a Save As that was called off"

# Open, with unsaved work: an undo brings back that work and other.json, and Ctrl+S then writes
# other.json and leaves harbour.json alone.
answer_prompt "Open town: " other.json harbour.json "Opened harbour.json" ctrl o
expect_title "Brindlewick - harbour.json" "after Open"
press_keys ctrl z
expect_title "Brindlewick - other.json *" "after the open was undone"
save_town
has_tile_at other.json 6 5 || fail "Ctrl+S after the undo did not write the unsaved work to other.json"
cmp -s harbour.json harbour-before.json || fail "Ctrl+S after the undo wrote harbour.json"

# A file dropped on the window opens the same way.
cp harbour.json "my town.json"
read -r x y < <(square_centre 20 20)
mark=$(log_mark)
"$DROP_FILE" "$WINDOW" $((WINDOW_X + x)) $((WINDOW_Y + y)) "my town.json" || fail "the window did not take the drop"
wait_until "a status message after the drop" message_after "$mark"
[ "$STATUS_TEXT" = "Opened my town.json" ] || fail "the drop showed \"$STATUS_TEXT\""
expect_title "Brindlewick - my town.json" "after the drop"

# Unsaved work on a named town is kept beside it at the end, and offered when that town is next edited.
click 1 $(square_centre 7 7)
xdotool keydown Escape
wait_for_app_end "after Escape with unsaved work"
xdotool keyup Escape
[ "$APP_STATUS" -eq 0 ] || fail "the program ended with status $APP_STATUS"
has_tile_at "my town-unsaved.json" 7 7 || fail "the unsaved work was not kept in \"my town-unsaved.json\""
[ ! -e saves/world-unsaved.json ] || fail "the unsaved work of a named town went to saves/"
start_app "my town.json"
wait_until "the offer of the kept town at start-up" message_after 0
[ "$STATUS_TEXT" = "Unsaved town kept: Ctrl+R restores it" ] || fail "at start-up: \"$STATUS_TEXT\""
expect_message "Unsaved town restored!" ctrl r
save_town
has_tile_at "my town.json" 7 7 || fail "Ctrl+R and Ctrl+S did not bring the kept work into \"my town.json\""
stop_app

# A file that is no town: Open refuses it with why, in the warning colour, and a Ctrl+S after it writes
# the town's own file and leaves the refused one as it was; named on the command line, it stops the
# start with one line and status 1.
printf '{\n  "name": "brindlewick",\n  "version": "0.1.0"\n}\n' >package.json
cp package.json package-before.json
start_app other.json
answer_prompt "Open town: " other.json package.json 'Not a town file: package.json (no "tiles" or "buildings")' ctrl o
expect_title "Brindlewick - other.json" "after a refused open"
click 1 $(square_centre 8 8)
save_town
has_tile_at other.json 8 8 || fail "Ctrl+S after a refused open did not write other.json"
cmp -s package.json package-before.json || fail "Ctrl+S after a refused open wrote package.json"
stop_app
status=0
"$PROGRAM" package.json >start.out 2>start.err || status=$?
[ "$status" -eq 1 ] || fail "a start with a file that is no town ended with status $status"
[ "$(cat start.err)" = 'brindlewick: cannot load package.json: not a town file: no "tiles" or "buildings"' ] ||
  fail "a start with a file that is no town said: $(cat start.err)"
cmp -s package.json package-before.json || fail "a start with package.json changed it"

# A dialog program, where there is one: it is given the current file and its answer is opened.
mkdir -p bin
cat >bin/zenity <<EOF
#!/bin/sh
printf '%s\n' "\$@" >"$WORKDIR/zenity-arguments"
echo "$WORKDIR/harbour.json"
EOF
chmod +x bin/zenity
PATH="$WORKDIR/bin:$PATH" BRINDLEWICK_FILE_DIALOG= start_app other.json
expect_message "Opened harbour.json" ctrl o
grep -qx -- "--file-selection" zenity-arguments && grep -qx -- "--filename=$WORKDIR/other.json" zenity-arguments ||
  fail "the dialog was not asked to open a file from other.json: $(cat zenity-arguments)"
expect_title "Brindlewick - harbour.json" "after the dialog's answer"
stop_app
echo "PASS: named towns, Save As, Open, a dropped file and the undo of an open"
