# Drives the real Brindlewick window with real X input. Sourced by each tests/e2e/test_*.sh, which
# CTest runs under a virtual X server of its own (tests/with_xvfb.sh) as:  bash test_NAME.sh PROGRAM SOURCE_DIR FAILURE_DIR
#
# No check here goes by the clock. The program runs with BRINDLEWICK_TRACE=1 and prints, to
# program.log in the scratch folder, a line for every frame it presents ("trace: frame N presented"),
# every status message set ('trace: status "TEXT"') or cleared ("trace: status cleared"), and every
# title it gives the window ('trace: title "TEXT"'); the harness waits for those lines. Every wait has
# a deadline of WAIT_SECONDS (60 s), only there to end a test that would otherwise hang: a slow machine
# makes waits longer, never wrong.
#
# The program and its output:
#   start_app [ARG...] copy resources/ into a scratch folder (unless a scenario put its own there), start
#                      the program there with the trace on (and the arguments given), wait for its
#                      first frames and its window;
#                      sets FIRST_SEEN_AT, a wall time (date +%s.%N) read while frame FIRST_SEEN_FRAME
#                      was the last presented, at the first look that found a frame. A scenario that
#                      sets APP_DIR to another folder first has the program started there instead, with
#                      no resources/ copied (an installed program run from an empty folder)
#   stop_app           press Escape and wait for the program to end; fails unless its status is 0
#   wait_for_app_end WHY         wait for the program to end (after a signal, say); its status in APP_STATUS
#   current_frame      the number of the last frame presented (0 before the first)
#   wait_for_frame N WHAT        wait until frame N is presented (WHAT names it in a failure)
#   wait_frames N [WHAT]         wait until N more frames are presented
#   count_lines LINE             how many lines of the program's output are exactly LINE
#   wait_for_line LINE [COUNT]   wait until COUNT (1 unless given) lines of the output are exactly LINE
#   log_mark           the number of whole lines printed so far, to look for lines printed after it
#   wait_until WHAT COMMAND...   run COMMAND until it succeeds; fails naming WHAT at the deadline, or
#                      at once when the program ends meanwhile
#
# Input. Each event is held until the program has taken it in and presented a frame made with it
# (input_taken tells why that is enough), so that no key, button, wheel notch or cursor place is lost:
#   key_down KEY / key_up KEY        a key (xdotool's names, or a key code)
#   press_key KEY      press and release a key
#   press_keys MOD... KEY            hold the modifiers around a key press (Control+S is: press_keys ctrl s;
#                      Control+Shift+Z is: press_keys ctrl shift z)
#   move_to X Y        move the cursor to window pixel (X, Y); all coordinates here are the window's
#   move_by DX DY      move the cursor by (DX, DY) pixels
#   button_down B / button_up B      a mouse button (1 left, 2 middle, 3 right)
#   click BUTTON X Y   move there, press and release the button
#   wheel N X Y        N notches of the wheel at (X, Y), each seen by the program on its own; positive zooms in
#   park_cursor        move the cursor to a fixed spot at the left edge, so that screenshots to be compared
#                      show the hover preview at the same place
#
# Status messages and the title:
#   expect_message TEXT KEY...       press the keys (as press_keys), wait for the status message they set,
#                      fail unless it is TEXT; sets STATUS_TEXT and STATUS_LINE (its line in the output)
#   save_town          Control+S, then wait for "World saved!" (the file is whole by then)
#   screenshot_while_message NAME    screenshot NAME (path in SHOT) taken while the message of STATUS_LINE
#                      is drawn, the program held still meanwhile (SIGSTOP); returns 1 when the message
#                      went before the program was held, so that the screenshot cannot tell
#   wait_for_message_gone            wait until the trace clears the message of STATUS_LINE; fails when
#                      another message replaced it; sets CLEARED_LINE
#   expect_title TEXT WHAT           the title the program set last, and the window's title, read TEXT
#   window_title       the window's title now
#
# The screen:
#   screenshot NAME    save the window's picture as NAME.png in the scratch folder; prints the path
#   wait_for_screen NAME WHAT CHECK...   take screenshot NAME (path in SHOT) until CHECK SHOT succeeds
#   pixel X Y          the window's colour at (X, Y) as "r,g,b"
#   count_color FILE X Y W H R,G,B   how many pixels of exactly that colour the area of a screenshot holds
#   changed_box A B    the box "x0 y0 x1 y1" (inclusive) of the pixels that differ between two screenshots
#   same_picture A B   whether two screenshots are the same to the pixel (quicker than changed_box)
#   square_centre C R  window pixel of the centre of grid square (C, R) at zoom 1, unpanned
#   square_at C R S [LEFT TOP]   the same with the picture at scale S, LEFT and TOP pixels into the window
#   window_size        the window's size as "WIDTHxHEIGHT", as last read
#   read_window_geometry   read the window's place and size again, after the program or a test resized it
#   window_size_is WxH     read them again; whether the window's size is that
#
# And:
#   town_json R C TILES BUILDINGS  the world file text of an R x C town whose tile and building entries
#                      (one per line, as the file writes them, without separators) are given
#   saved_paths_are X,Y...         fail unless saves/world.json holds path squares at exactly these places
#   fail MESSAGE       report, keep the scratch folder (screenshots, saves/, program.log) in FAILURE_DIR, exit 1
set -euo pipefail

PROGRAM=$(realpath "$1")
SOURCE_DIR=$(realpath "$2")
FAILURE_DIR=$3
WORKDIR=$(mktemp -d "${TMPDIR:-/tmp}/brindlewick-e2e.XXXXXX")
LOG=$WORKDIR/program.log
APP_DIR=$WORKDIR
WAIT_SECONDS=60
APP_PID=
APP_STATUS=
LOG_WRITER_PID=
WINDOW=
WINDOW_X=0
WINDOW_Y=0
WINDOW_W=0
WINDOW_H=0
FIRST_SEEN_AT=
FIRST_SEEN_FRAME=
STATUS_TEXT=
STATUS_LINE=
CLEARED_LINE=
SHOT=
IMAGEMAGICK_CONVERT=/usr/bin/convert

fail() {
  echo "FAIL: $*" >&2
  screenshot at-failure >/dev/null 2>&1 || true
  if [ -s "$LOG" ]; then
    echo "The program's last output (frame lines left out; last frame presented: $(current_frame)):" >&2
    grep -v '^trace: frame [0-9]* presented$' "$LOG" | tail -n 15 >&2 || true
  fi
  if [ -n "$APP_PID" ] && kill -0 "$APP_PID" 2>/dev/null; then kill "$APP_PID" 2>/dev/null || true; fi
  rm -rf "$FAILURE_DIR"
  mkdir -p "$(dirname "$FAILURE_DIR")"
  cp -r "$WORKDIR" "$FAILURE_DIR"
  echo "The scratch folder (screenshots, saves/, program output) is kept in $FAILURE_DIR" >&2
  exit 1
}

cleanup() {
  if [ -n "$APP_PID" ] && kill -0 "$APP_PID" 2>/dev/null; then kill -9 "$APP_PID" 2>/dev/null || true; fi
  rm -rf "$WORKDIR"
}
trap cleanup EXIT

# ---------------------------------------------------------------------------------------------------
# Waiting on the program's output

wait_until() {
  local what=$1 deadline=$((SECONDS + WAIT_SECONDS))
  shift
  until "$@"; do
    if [ -n "$APP_PID" ] && ! kill -0 "$APP_PID" 2>/dev/null; then
      # It may have printed what was awaited just before it ended.
      "$@" && return 0
      fail "the program ended while waiting for $what"
    fi
    [ "$SECONDS" -lt "$deadline" ] ||
      fail "waited $WAIT_SECONDS seconds for $what (last frame presented: $(current_frame))"
    sleep 0.02
  done
}

# Frame lines come sixty a second, so the latest one is always near the end. A line being written is
# not whole yet and matches nothing here.
current_frame() {
  tail -c 65536 "$LOG" 2>/dev/null | awk '/^trace: frame [0-9]+ presented$/ { n = $3 } END { print n + 0 }'
}

frame_reached() { [ "$(current_frame)" -ge "$1" ]; }

wait_for_frame() {
  wait_until "frame $1 to be presented ($2)" frame_reached "$1"
}

wait_frames() {
  local target=$(($(current_frame) + $1))
  wait_for_frame "$target" "${2:-$1 more frames}"
}

count_lines() {
  grep -cxF -- "$1" "$LOG" 2>/dev/null || true
}

lines_reach() { [ "$(count_lines "$1")" -ge "$2" ]; }

wait_for_line() {
  local count=${2:-1}
  wait_until "line $count of \"$1\" from the program" lines_reach "$1" "$count"
}

log_mark() {
  wc -l <"$LOG"
}

# The frame in whose update line LINE of the output was printed: the one after the last frame
# presented before it. That frame is the first to show what the line says.
frame_of_line() {
  awk -v line="$1" 'NR < line && /^trace: frame [0-9]+ presented$/ { n = $3 } END { print n + 1 }' "$LOG"
}

# ---------------------------------------------------------------------------------------------------
# Starting and stopping

first_frame_seen() {
  local at frame
  at=$(date +%s.%N)
  frame=$(current_frame)
  [ "$frame" -ge 1 ] || return 1
  FIRST_SEEN_AT=$at
  FIRST_SEEN_FRAME=$frame
}

find_window() {
  # "Brindlewick", or "Brindlewick - TOWN.json" for a town named on the command line.
  WINDOW=$(xdotool search --name '^Brindlewick($| - )' 2>/dev/null | head -n 1 || true)
  [ -n "$WINDOW" ]
}

start_app() {
  if [ "$APP_DIR" = "$WORKDIR" ] && [ ! -d "$WORKDIR/resources" ]; then
    cp -r "$SOURCE_DIR/resources" "$WORKDIR/resources"
  fi
  # The cursor starts in the screen's corner, outside the (centred) window.
  xdotool mousemove 0 0
  # Emptied here, before the start, so that no line of an earlier run is taken for this one's.
  : >"$LOG"
  rm -f "$WORKDIR/program.pid"
  # The output reaches the log through a pipe, so that a limit on the size of the files the program
  # writes (the town picture scenario sets one) leaves its output alone.
  (cd "$APP_DIR" && echo "$BASHPID" >"$WORKDIR/program.pid" && BRINDLEWICK_TRACE=1 exec "$PROGRAM" "$@") 2>&1 |
    cat >>"$LOG" &
  LOG_WRITER_PID=$!
  wait_until "the program to be started" test -s "$WORKDIR/program.pid"
  APP_PID=$(cat "$WORKDIR/program.pid")
  wait_until "the program's first frame" first_frame_seen
  # A few frames more, so that the window is drawn and the input state is settled before events
  # arrive. A slow build (sanitizers) can take seconds to get there.
  wait_for_frame 5 "the program's first frames"
  wait_until "the Brindlewick window" find_window
  read_window_geometry
}

# The window manager-less server puts the window where SDL asks (centred), so input and screenshots
# are translated from window to screen coordinates. xwininfo's place is the window's own, also inside a
# window manager's frame (xdotool's then counts the frame's offset twice).
read_window_geometry() {
  local geometry
  geometry=$(xwininfo -id "$WINDOW")
  WINDOW_X=$(sed -n 's/^ *Absolute upper-left X: *//p' <<<"$geometry")
  WINDOW_Y=$(sed -n 's/^ *Absolute upper-left Y: *//p' <<<"$geometry")
  WINDOW_W=$(sed -n 's/^ *Width: *//p' <<<"$geometry")
  WINDOW_H=$(sed -n 's/^ *Height: *//p' <<<"$geometry")
}

app_ended() { ! kill -0 "$APP_PID" 2>/dev/null; }

# Waits for the program to end (WHAT names why it should) and for the last of its output to reach the
# log; sets APP_STATUS to its exit status.
wait_for_app_end() {
  wait_until "the program to end $1" app_ended
  APP_STATUS=0
  wait "$APP_PID" || APP_STATUS=$?
  APP_PID=
  wait "$LOG_WRITER_PID" || true
}

stop_app() {
  # Escape ends the program in the frame that reads it, so there is no later frame to wait for: its end
  # is the sign that Escape was read.
  xdotool keydown Escape
  wait_for_app_end "after Escape"
  xdotool keyup Escape
  [ "$APP_STATUS" -eq 0 ] || fail "the program ended with status $APP_STATUS"
}

# ---------------------------------------------------------------------------------------------------
# Input

# Waits until the event just sent has been read by the program and a frame made with it is on the
# screen. raylib reads the X events once a frame, at the end of EndDrawing, and the program prints
# "frame N presented" right after that read. xdotool returns only once the X server has handled the
# event (it closes its connection with a round trip), so the event is waiting for the program before
# the look below. Say the last frame line is C at that look: the read that ended frame C+1 may have
# come before the event, but the read that ends frame C+2 comes after line C+1 is printed, so after
# the look, and takes the event in. Frame C+3's update acts on it, and "frame C+3 presented" means that
# result is on the screen. Waiting for C+3 after every event therefore means that a key or button is
# down for at least two reads (never pressed and released between two reads, which raylib would
# lose), that every cursor place is read by at least two frames, that each wheel notch has a read of
# its own (raylib keeps only one notch per read), and that what an event does is done and drawn when
# its helper returns.
input_taken() {
  local frame
  frame=$(current_frame)
  wait_for_frame $((frame + 3)) "the program to take in $1"
}

key_down() { xdotool keydown "$1"; input_taken "key $1 down"; }
key_up() { xdotool keyup "$1"; input_taken "key $1 up"; }

press_key() { key_down "$1"; key_up "$1"; }

press_keys() {
  local key=${!#} modifiers=("${@:1:$#-1}") i
  for i in "${modifiers[@]}"; do key_down "$i"; done
  press_key "$key"
  for ((i = ${#modifiers[@]} - 1; i >= 0; i--)); do key_up "${modifiers[i]}"; done
}

move_to() {
  xdotool mousemove "$((WINDOW_X + $1))" "$((WINDOW_Y + $2))"
  input_taken "the cursor at $1,$2"
}

move_by() {
  xdotool mousemove_relative -- "$1" "$2"
  input_taken "the cursor moved by $1,$2"
}

button_down() { xdotool mousedown "$1"; input_taken "button $1 down"; }
button_up() { xdotool mouseup "$1"; input_taken "button $1 up"; }

click() {
  move_to "$2" "$3"
  button_down "$1"
  button_up "$1"
}

wheel() {
  local notches=$1 button=4
  [ "$notches" -lt 0 ] && { button=5; notches=$((-notches)); }
  move_to "$2" "$3"
  for _ in $(seq "$notches"); do
    button_down "$button"
    button_up "$button"
  done
}

park_cursor() {
  move_to 2 300
}

# ---------------------------------------------------------------------------------------------------
# Status messages and the title

# Sets STATUS_LINE and STATUS_TEXT to the first message set after line $1 of the output, if any
# ("status cleared" lines are not messages).
message_after() {
  local found
  found=$(awk -v mark="$1" 'NR > mark && /^trace: status ".+"$/ { print NR "\t" substr($0, 16, length($0) - 16); exit }' "$LOG")
  [ -n "$found" ] || return 1
  STATUS_LINE=${found%%$'\t'*}
  STATUS_TEXT=${found#*$'\t'}
}

expect_message() {
  local text=$1 mark
  shift
  mark=$(log_mark)
  press_keys "$@"
  wait_until "a status message after the keys $*" message_after "$mark"
  [ "$STATUS_TEXT" = "$text" ] || fail "the keys $* showed the message \"$STATUS_TEXT\", not \"$text\""
}

save_town() {
  expect_message "World saved!" ctrl s
}

# No status line (a new message, or the message cleared) after line $1 of the output.
message_unchanged_since() {
  ! awk -v line="$1" 'NR > line && /^trace: status / { found = 1; exit } END { exit !found }' "$LOG"
}

screenshot_while_message() {
  # One frame more than the first that draws it, to be sure the X server has that picture.
  wait_for_frame $(($(frame_of_line "$STATUS_LINE") + 1)) "the frame drawing the message \"$STATUS_TEXT\""
  # The program is held still while the screenshot is taken, which on a busy machine can take longer
  # than a message lasts; the X server keeps showing its last frame meanwhile. Its first frame after
  # the pause counts a tenth of a second at most, as any slow frame does.
  kill -STOP "$APP_PID"
  SHOT=$(screenshot "$1") || { kill -CONT "$APP_PID"; fail "the screenshot $1 could not be taken"; }
  kill -CONT "$APP_PID"
  # Checked once the screenshot is done: while no later status line is printed, the frames presented
  # until then, the one in the screenshot among them, drew the message.
  message_unchanged_since "$STATUS_LINE"
}

message_changed() { ! message_unchanged_since "$STATUS_LINE"; }

wait_for_message_gone() {
  wait_until "the message \"$STATUS_TEXT\" to be cleared" message_changed
  local next
  next=$(awk -v line="$STATUS_LINE" 'NR > line && /^trace: status / { print NR "\t" $0; exit }' "$LOG")
  [ "${next#*$'\t'}" = "trace: status cleared" ] ||
    fail "the message \"$STATUS_TEXT\" was followed by ${next#*$'\t'}, not cleared"
  CLEARED_LINE=${next%%$'\t'*}
}

window_title() {
  xdotool getwindowname "$WINDOW"
}

title_reads() { [ "$(window_title)" = "$1" ]; }

expect_title() {
  local last
  last=$(grep '^trace: title "' "$LOG" | tail -n 1 || true)
  [ "$last" = "trace: title \"$1\"" ] || fail "$2: the program last set the title ${last#trace: title }, not \"$1\""
  # The trace line comes as the program asks for the title; the X server may take a moment more.
  wait_until "$2: the window's title to read \"$1\"" title_reads "$1"
}

# ---------------------------------------------------------------------------------------------------
# The screen

screenshot() {
  local file="$WORKDIR/$1.png"
  import -window root -crop "${WINDOW_W}x${WINDOW_H}+${WINDOW_X}+${WINDOW_Y}" +repage "$file"
  echo "$file"
}

screen_holds() {
  local name=$1
  shift
  SHOT=$(screenshot "$name")
  "$@" "$SHOT"
}

wait_for_screen() {
  local name=$1 what=$2
  shift 2
  wait_until "$what" screen_holds "$name" "$@"
}

pixel() {
  local file
  file=$(screenshot "pixel-probe")
  "$IMAGEMAGICK_CONVERT" "$file" -format "%[fx:int(255*p{$1,$2}.r)],%[fx:int(255*p{$1,$2}.g)],%[fx:int(255*p{$1,$2}.b)]" info:
}

count_color() {
  local file=$1 x=$2 y=$3 w=$4 h=$5 color=$6
  "$IMAGEMAGICK_CONVERT" "$file" -crop "${w}x${h}+${x}+${y}" +repage -depth 8 txt:- |
    awk -v want="($color)" 'NR > 1 { split($2, c, ","); gsub(/[()]/, "", c[1]); gsub(/[()]/, "", c[3]);
      if ("(" c[1] "," c[2] "," c[3] ")" == want) n++ } END { print n + 0 }'
}

changed_box() {
  "$IMAGEMAGICK_CONVERT" "$1" "$2" -compose difference -composite -threshold 0 -depth 8 txt:- |
    awk 'NR > 1 && $0 !~ /#000000/ { split($1, p, /[,:]/); x = p[1]; y = p[2];
      if (n++ == 0 || x < x0) x0 = x; if (n == 1 || y < y0) y0 = y; if (x > x1) x1 = x; if (y > y1) y1 = y }
      END { if (n) print x0, y0, x1, y1; else print "none" }'
}

same_picture() {
  [ "$(compare -metric AE "$1" "$2" null: 2>&1 || true)" = 0 ]
}

square_centre() {
  echo "$(($1 * 16 + 8)) $(($2 * 16 + 8))"
}

square_at() {
  local col=$1 row=$2 scale=$3 left=${4:-0} top=${5:-0}
  echo "$((left + (col * 16 + 8) * scale)) $((top + (row * 16 + 8) * scale))"
}

window_size() {
  echo "${WINDOW_W}x${WINDOW_H}"
}

window_size_is() {
  read_window_geometry
  [ "$(window_size)" = "$1" ]
}

# ---------------------------------------------------------------------------------------------------
# World files

town_json() {
  awk -v rows="$1" -v cols="$2" -v tiles="$3" -v buildings="$4" '
    function entries(text,   n, lines, i, out) {
      n = split(text, lines, "\n"); out = ""
      for (i = 1; i <= n; i++) if (lines[i] != "") out = out (out == "" ? "" : ",\n") "    " lines[i]
      return out
    }
    BEGIN {
      printf "{\n  \"rows\": %s,\n  \"cols\": %s,\n  \"tiles\": [\n%s\n  ],\n  \"buildings\": [\n%s\n  ]\n}\n",
             rows, cols, entries(tiles), entries(buildings)
    }'
}

saved_paths_are() {
  local expected actual
  expected=$(printf '%s\n' "$@" | sort)
  actual=$(grep -o '"x": [0-9]*, "y": [0-9]*, "type": 1, "rotation"' "$WORKDIR/saves/world.json" |
    sed 's/"x": \([0-9]*\), "y": \([0-9]*\).*/\1,\2/' | sort)
  [ "$actual" = "$expected" ] || fail "the saved path squares are
$actual
not
$expected"
}
