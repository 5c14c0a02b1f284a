# Drives the real Brindlewick window with real X input. Sourced by each tests/e2e/test_*.sh, which
# CTest runs under xvfb-run as:  bash test_NAME.sh PROGRAM SOURCE_DIR FAILURE_DIR
#
#   start_app          copy resources/ into a scratch folder (unless a scenario put its own there), start
#                      the program there, wait for its window
#   press_key KEY      hold a key for 80 ms (raylib samples keys once a frame: shorter presses can be lost)
#   press_keys MOD KEY hold MOD around a KEY press (Control+S is: press_keys ctrl s)
#   move_to X Y        move the cursor to window pixel (X, Y); all coordinates here are the window's
#   click BUTTON X Y   move there and hold the button (1 left, 2 middle, 3 right) for 80 ms
#   wheel N X Y        N notches of the wheel at (X, Y); positive zooms in
#   screenshot NAME    save the window's picture as NAME.png in the scratch folder; prints the path
#   pixel X Y          the window's colour at (X, Y) as "r,g,b"
#   count_color FILE X Y W H R,G,B   how many pixels of exactly that colour the area of a screenshot holds
#   changed_box A B    the box "x0 y0 x1 y1" (inclusive) of the pixels that differ between two screenshots
#   park_cursor        move the cursor to a fixed spot at the left edge, so that screenshots to be compared
#                      show the hover preview at the same place
#   square_centre C R  window pixel of the centre of grid square (C, R) at zoom 1, unpanned
#   save_town          Control+S, then wait for the file to settle
#   window_title       the window's title now
#   town_json R C TILES BUILDINGS  the world file text of an R x C town whose tile and building entries
#                      (one per line, as the file writes them, without separators) are given
#   stop_app           press Escape and wait; fails unless the program exits with status 0
#   fail MESSAGE       report, keep the scratch folder (screenshots, saves/) in FAILURE_DIR, exit 1
set -euo pipefail

PROGRAM=$(realpath "$1")
SOURCE_DIR=$(realpath "$2")
FAILURE_DIR=$3
WORKDIR=$(mktemp -d "${TMPDIR:-/tmp}/brindlewick-e2e.XXXXXX")
APP_PID=
WINDOW=
WINDOW_X=0
WINDOW_Y=0
WINDOW_W=0
WINDOW_H=0
IMAGEMAGICK_CONVERT=/usr/bin/convert

fail() {
  echo "FAIL: $*" >&2
  screenshot at-failure >/dev/null 2>&1 || true
  if [ -s "$WORKDIR/program.log" ]; then
    echo "The program's last output:" >&2
    tail -n 15 "$WORKDIR/program.log" >&2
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

start_app() {
  [ -d "$WORKDIR/resources" ] || cp -r "$SOURCE_DIR/resources" "$WORKDIR/resources"
  # The cursor starts in the screen's corner, outside the (centred) window.
  xdotool mousemove 0 0
  (cd "$WORKDIR" && exec "$PROGRAM" >"$WORKDIR/program.log" 2>&1) &
  APP_PID=$!
  local deadline=$((SECONDS + 20))
  while :; do
    WINDOW=$(xdotool search --name '^Brindlewick$' 2>/dev/null | head -n 1 || true)
    [ -n "$WINDOW" ] && break
    kill -0 "$APP_PID" 2>/dev/null || fail "the program ended before its window appeared"
    [ "$SECONDS" -lt "$deadline" ] || fail "no window titled Brindlewick after 20 seconds"
    sleep 0.1
  done
  # The window manager-less server puts the window where SDL asks (centred), so input and
  # screenshots are translated from window to screen coordinates.
  local geometry
  geometry=$(xdotool getwindowgeometry --shell "$WINDOW")
  WINDOW_X=$(sed -n 's/^X=//p' <<<"$geometry")
  WINDOW_Y=$(sed -n 's/^Y=//p' <<<"$geometry")
  WINDOW_W=$(sed -n 's/^WIDTH=//p' <<<"$geometry")
  WINDOW_H=$(sed -n 's/^HEIGHT=//p' <<<"$geometry")
  # Wait for the first frame on screen (a window starts black), then let a few more run so that the
  # input state is settled before events arrive. A slow build (sanitizers) can take seconds.
  deadline=$((SECONDS + 20))
  until [ "$(pixel $((WINDOW_W - 5)) $((WINDOW_H / 2)))" != "0,0,0" ]; do
    [ "$SECONDS" -lt "$deadline" ] || fail "the window showed nothing within 20 seconds"
    sleep 0.2
  done
  sleep 0.5
}

press_key() {
  xdotool keydown "$1"; sleep 0.08; xdotool keyup "$1"; sleep 0.05
}

press_keys() {
  xdotool keydown "$1"; sleep 0.05
  xdotool keydown "$2"; sleep 0.08; xdotool keyup "$2"
  sleep 0.05; xdotool keyup "$1"; sleep 0.05
}

move_to() {
  xdotool mousemove "$((WINDOW_X + $1))" "$((WINDOW_Y + $2))"; sleep 0.05
}

click() {
  move_to "$2" "$3"
  xdotool mousedown "$1"; sleep 0.08; xdotool mouseup "$1"; sleep 0.05
}

wheel() {
  local notches=$1 button=4
  [ "$notches" -lt 0 ] && { button=5; notches=$((-notches)); }
  move_to "$2" "$3"
  for _ in $(seq "$notches"); do
    xdotool mousedown "$button"; sleep 0.04; xdotool mouseup "$button"; sleep 0.06
  done
}

screenshot() {
  local file="$WORKDIR/$1.png"
  import -window root -crop "${WINDOW_W}x${WINDOW_H}+${WINDOW_X}+${WINDOW_Y}" +repage "$file"
  echo "$file"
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

park_cursor() {
  move_to 2 300
  sleep 0.1
}

square_centre() {
  echo "$(($1 * 16 + 8)) $(($2 * 16 + 8))"
}

save_town() {
  press_keys ctrl s
  sleep 0.2
}

window_title() {
  xdotool getwindowname "$WINDOW"
}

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

window_size() {
  echo "${WINDOW_W}x${WINDOW_H}"
}

stop_app() {
  press_key Escape
  local status=0 tries=0
  while kill -0 "$APP_PID" 2>/dev/null; do
    tries=$((tries + 1))
    [ "$tries" -lt 100 ] || fail "the program did not end within 10 seconds of Escape"
    sleep 0.1
  done
  wait "$APP_PID" || status=$?
  APP_PID=
  [ "$status" -eq 0 ] || fail "the program ended with status $status"
}
