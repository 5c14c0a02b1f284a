# No way out of the editor loses an unsaved town. Each case starts the real program on a town with one
# unsaved square, ends it one way, and checks where the town went, the console line and the exit status:
# - the display going away (its X server ended, or the connection killed as xkill does): kept, status 1;
# - Escape or the close button while saves/ cannot be written: the window stays and says so, a second
#   Escape or close quits, status 0, the town kept nowhere (the fallbacks are not for these);
# - an end signal while saves/ cannot be written: kept in $XDG_DATA_HOME/brindlewick, else in a new
#   folder in $TMPDIR, one line naming it, status 0; status 1 when every place is blocked;
# - an end signal while the window is minimised or unmapped: acted on all the same; a window shown
#   again draws again and quits with Escape as ever;
# - the close button or an end signal while a file dialog program asks (one that ignores SIGTERM and
#   has started a child that does too): the editor ends as ever, and the dialog and its child with it.
# Self-contained: its helpers wait on the program's traces, its files and its end, never on the clock.
# CTest runs it under a virtual X server of its own (tests/with_xvfb.sh) as:  bash test_exits.sh PROGRAM SOURCE_DIR FAILURE_DIR
set -euo pipefail

PROGRAM=$(realpath "$1")
SOURCE_DIR=$(realpath "$2")
FAILURE_DIR=$3
CLOSE_WINDOW=${BRINDLEWICK_CLOSE_WINDOW:?the close_window helper, from CTest}
WORKDIR=$(mktemp -d "${TMPDIR:-/tmp}/brindlewick-exits.XXXXXX")
DEADLINE_SECONDS=60  # for anything the program does on its own: generous, for a busy machine
SHARED_DISPLAY=${DISPLAY:?a display, from tests/with_xvfb.sh}
APP_PID=
XVFB_PID=
RUN=
DPY=

fail() {
  echo "FAIL: ${CASE:-}: $*" >&2
  if [ -n "$RUN" ] && [ -s "$RUN/out.log" ]; then
    echo "The program's last output:" >&2
    grep -v ' presented$' "$RUN/out.log" | tail -n 8 >&2 || true
    tail -n 5 "$RUN/err.log" >&2 || true
  fi
  stop_everything
  rm -rf "$FAILURE_DIR"
  mkdir -p "$(dirname "$FAILURE_DIR")"
  cp -r "$WORKDIR" "$FAILURE_DIR"
  echo "The scratch folders (program output, saves/, data/, tmp/) are kept in $FAILURE_DIR" >&2
  exit 1
}

stop_everything() {
  if [ -n "$APP_PID" ] && kill -0 "$APP_PID" 2>/dev/null; then kill -9 "$APP_PID" 2>/dev/null || true; fi
  if [ -n "$XVFB_PID" ] && kill -0 "$XVFB_PID" 2>/dev/null; then kill "$XVFB_PID" 2>/dev/null || true; fi
  APP_PID=
  XVFB_PID=
}
trap 'stop_everything; rm -rf "$WORKDIR"' EXIT

# wait_until WHAT COMMAND...: runs COMMAND until it succeeds; fails after the deadline.
wait_until() {
  local what=$1 deadline=$((SECONDS + DEADLINE_SECONDS))
  shift
  until "$@"; do
    [ "$SECONDS" -lt "$deadline" ] || fail "no $what within $DEADLINE_SECONDS seconds"
    sleep 0.05
  done
}
traced() { grep -qxF -- "$1" "$RUN/out.log"; }
frames() { grep -c ' presented$' "$RUN/out.log" || true; }
frames_past() { [ "$(frames)" -ge "$1" ]; }
app_ended() { ! kill -0 "$APP_PID" 2>/dev/null; }
x() { DISPLAY=$DPY "$@"; }

# An X server of the case's own, so that ending it ends no one else's display.
start_own_display() {
  : >"$RUN/display"
  Xvfb -displayfd 3 -screen 0 1600x900x24 -nolisten tcp -noreset 3>"$RUN/display" 2>"$RUN/xvfb.log" &
  XVFB_PID=$!
  wait_until "X server of its own" test -s "$RUN/display"
  DPY=:$(cat "$RUN/display")
}

# start_editor: the program in $RUN, with its own data and temporary folders, tracing; waits for its
# window and a few frames, then paints a square so that the town differs from the last save.
start_editor() {
  cp -r "$SOURCE_DIR/resources" "$RUN/resources"
  (cd "$RUN" && DISPLAY=$DPY BRINDLEWICK_TRACE=1 HOME="$RUN/home" XDG_DATA_HOME="$RUN/data" TMPDIR="$RUN/tmp" \
    PATH="$RUN/bin:$PATH" BRINDLEWICK_FILE_DIALOG=zenity exec "$PROGRAM" >"$RUN/out.log" 2>"$RUN/err.log") &
  APP_PID=$!
  wait_until "first frames" frames_past 3
  WINDOW=$(x xdotool search --name '^Brindlewick$' | head -n 1)
  [ -n "$WINDOW" ] || fail "no window titled Brindlewick"
  local geometry left top
  geometry=$(x xdotool getwindowgeometry --shell "$WINDOW")
  left=$(sed -n 's/^X=//p' <<<"$geometry")
  top=$(sed -n 's/^Y=//p' <<<"$geometry")
  # Square (3, 4), held until the title marks the town unsaved.
  x xdotool mousemove $((left + 3 * 16 + 8)) $((top + 4 * 16 + 8)) mousedown 1
  wait_until "unsaved title after a click" traced 'trace: title "Brindlewick *"'
  x xdotool mouseup 1
}

# ask_to_quit escape|close: one Escape press or one click of the close button. Escape is held until the
# program answers: a status message, or its end.
asked() { app_ended || [ "$(grep -c '^trace: status "' "$RUN/out.log" || true)" -gt "$1" ]; }
ask_to_quit() {
  local messages
  messages=$(grep -c '^trace: status "' "$RUN/out.log" || true)
  if [ "$1" = escape ]; then
    x xdotool keydown Escape
    wait_until "answer to Escape" asked "$messages"
    x xdotool keyup Escape 2>/dev/null || true
  else
    x "$CLOSE_WINDOW" "$WINDOW"
    wait_until "answer to the close button" asked "$messages"
  fi
}

# The window stays: it says why and goes on drawing frames.
warned_or_ended() {
  traced 'trace: status "Could not keep the unsaved town: Ctrl+S to save, Escape again to quit"' || app_ended
}
expect_window_stays() {
  wait_until "keep-failed message" warned_or_ended
  app_ended && fail "the window closed although the town could not be kept"
  local now
  now=$(frames)
  wait_until "frames after the message" frames_past $((now + 10))
  app_ended && fail "the window closed after saying that the town could not be kept"
  true
}

wait_for_end() {
  wait_until "end of the program" app_ended
  STATUS=0
  wait "$APP_PID" || STATUS=$?
  APP_PID=
}

block() { printf 'in the way\n' >"$RUN/$1"; }

# A file dialog program that will not end when asked: it and the child it starts ignore the end
# signals, and write their pids into dialog.pids once running.
make_stubborn_dialog() {
  mkdir -p "$RUN/bin"
  cat >"$RUN/bin/zenity" <<SCRIPT
#!/bin/sh
trap '' TERM HUP INT
(trap '' TERM HUP INT; while :; do sleep 1; done) &
echo \$! >"$RUN/dialog.pids.new"
echo \$\$ >>"$RUN/dialog.pids.new"
mv "$RUN/dialog.pids.new" "$RUN/dialog.pids"
while :; do sleep 1; done
SCRIPT
  chmod +x "$RUN/bin/zenity"
}
# Left Control and O, held until the dialog program runs.
open_stubborn_dialog() {
  x xdotool keydown ctrl keydown o
  wait_until "the dialog program running" test -s "$RUN/dialog.pids"
  x xdotool keyup o keyup ctrl
}
# Gone: no such process, or one that has ended and waits to be reaped.
process_gone() {
  [ ! -e "/proc/$1" ] || [ "$(sed -n 's/^.*) \(.\).*$/\1/p' "/proc/$1/stat" 2>/dev/null)" = Z ]
}
dialog_gone() {
  local pid
  for pid in $(cat "$RUN/dialog.pids"); do process_gone "$pid" || return 1; done
}
tile_line='{"x": 3, "y": 4, "type": 1, "rotation": 0}'

#       case               blocked           ending            kept in     status
cases=(
  "display-ended       -                 server-ends       saves       1"
  "display-killed      -                 connection-killed saves       1"
  "escape-blocked      saves             escape-twice      nowhere     0"
  "close-blocked       saves             close-twice       nowhere     0"
  "close-kept          -                 close             saves       0"
  "term-blocked        saves             TERM              data        0"
  "hup-blocked         saves,data        HUP               temporary   0"
  "int-all-blocked     saves,data,tmp    INT               nowhere     1"
  "minimised-term      -                 minimise+TERM     saves       0"
  "unmapped-term       -                 unmap+TERM        saves       0"
  "restored-escape     -                 minimise+escape   saves       0"
  "dialog-close        -                 dialog+close      saves       0"
  "dialog-term         -                 dialog+TERM       saves       0"
  "dialog-hup          -                 dialog+HUP        saves       0"
)
for row in "${cases[@]}"; do
  read -r CASE blocked ending where expected_status <<<"$row"
  RUN=$WORKDIR/$CASE
  mkdir -p "$RUN/home" "$RUN/tmp"
  DPY=$SHARED_DISPLAY
  case $ending in server-ends | connection-killed) start_own_display ;; esac
  case $ending in dialog+*) make_stubborn_dialog ;; esac
  start_editor
  # Blocked only now: the start-up looks at saves/ too.
  for place in ${blocked//,/ }; do
    [ "$place" = - ] && continue
    rm -rf "${RUN:?}/$place"
    block "$place"
  done

  case $ending in
    server-ends) kill "$XVFB_PID"; wait "$XVFB_PID" 2>/dev/null || true; XVFB_PID= ;;
    connection-killed) x xdotool windowkill "$WINDOW" ;;
    escape-twice | close-twice)
      ask_to_quit "${ending%-twice}"
      expect_window_stays
      ask_to_quit "${ending%-twice}" ;;
    close) ask_to_quit close ;;
    dialog+close) open_stubborn_dialog; ask_to_quit close ;;
    dialog+TERM | dialog+HUP) open_stubborn_dialog; kill -"${ending#dialog+}" "$APP_PID" ;;
    TERM | HUP | INT) kill -"$ending" "$APP_PID" ;;
    minimise+TERM | unmap+TERM | minimise+escape)
      if [ "$ending" = unmap+TERM ]; then
        x xdotool windowunmap "$WINDOW"
      else
        # What a window manager does to a window it minimises.
        x xprop -id "$WINDOW" -f _NET_WM_STATE 32a -set _NET_WM_STATE _NET_WM_STATE_HIDDEN
      fi
      wait_until "the window out of sight" traced 'trace: window hidden'
      if [ "$ending" = minimise+escape ]; then
        x xprop -id "$WINDOW" -remove _NET_WM_STATE
        wait_until "the window back in sight" traced 'trace: window shown'
        shown_at=$(frames)
        wait_until "frames drawn again" frames_past $((shown_at + 5))
        ask_to_quit escape
      else
        kill -TERM "$APP_PID"
      fi ;;
  esac
  wait_for_end
  [ "$STATUS" -eq "$expected_status" ] || fail "exit status $STATUS, expected $expected_status"
  case $ending in
    dialog+*) wait_until "the dialog program and its child ended" dialog_gone ;;
  esac
  if [ -n "$XVFB_PID" ]; then kill "$XVFB_PID"; wait "$XVFB_PID" 2>/dev/null || true; XVFB_PID=; fi

  # Where the town went: there and nowhere else.
  shopt -s nullglob
  temporary=("$RUN"/tmp/brindlewick-*/world-unsaved.json)
  shopt -u nullglob
  kept=()
  [ -f "$RUN/saves/world-unsaved.json" ] && kept+=(saves)
  [ -f "$RUN/data/brindlewick/world-unsaved.json" ] && kept+=(data)
  [ ${#temporary[@]} -gt 0 ] && kept+=(temporary)
  [ "${kept[*]:-nowhere}" = "$where" ] || fail "the town went to: ${kept[*]:-nowhere}; expected $where"
  lines=$(grep '^Brindlewick: ' "$RUN/out.log" || true)
  case $where in
    saves) file=$RUN/saves/world-unsaved.json; named=saves/world-unsaved.json ;;
    data) file=$RUN/data/brindlewick/world-unsaved.json; named=$file ;;
    temporary) file=${temporary[0]}; named=$file ;;
    nowhere) file=; named= ;;
  esac
  if [ -n "$file" ]; then
    grep -qF "$tile_line" "$file" || fail "the kept file does not hold the painted square: $(cat "$file")"
    [ "$lines" = "$(grep -F "was kept in $named " <<<"$lines")" ] || fail "not one line naming $named: $lines"
  else
    [ -n "$lines" ] && ! grep -q 'was kept' <<<"$lines" || fail "no line saying the town was not kept: $lines"
    case $blocked in *saves*) [ "$(cat "$RUN/saves")" = "in the way" ] || fail "saves was written" ;; esac
  fi
  case $ending in
    escape-twice | close-twice) [ "$(wc -l <<<"$lines")" -eq 2 ] || fail "not one line for each try: $lines" ;;
    *) [ "$(wc -l <<<"$lines")" -eq 1 ] || fail "not one line: $lines" ;;
  esac
  echo "ok: $CASE: kept in $where, status $STATUS"
done
echo "PASS: every way out keeps the town, or holds the window and says so, and ends with its status"
