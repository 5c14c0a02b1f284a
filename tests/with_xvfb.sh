#!/usr/bin/env bash
# Runs a command under a virtual X server of its own (1920 x 1080, or the screen BRINDLEWICK_XVFB_SCREEN
# names, as WIDTHxHEIGHTxDEPTH), for the tests that open a window:
#   bash with_xvfb.sh COMMAND [ARG...]
# Xvfb takes a free display number itself and reports it (-displayfd), so any number of these can
# start at once; xvfb-run -a instead tries numbers, and two started together may pick the same one.
# -noreset: by default the server resets whenever its last client leaves, and a program that connects
# during that reset (the end-to-end scripts move the cursor just before starting the editor) gets a
# half-made screen and its window never shows. -ardelay: a key the tests hold down (about 80 ms, so that
# the editor's frame sees it) repeats only after a minute, not after the usual half second, which a
# busy machine can stretch a short hold past: typed names would come out as "oootther.json". The server
# ends with the command, whose status this is.
set -euo pipefail
number_file=$(mktemp "${TMPDIR:-/tmp}/brindlewick-xvfb.XXXXXX")
server=
cleanup() {
  if [ -n "$server" ]; then
    kill "$server" 2>/dev/null || true
    wait "$server" 2>/dev/null || true
  fi
  rm -f "$number_file"
}
trap cleanup EXIT
Xvfb -displayfd 3 -screen 0 "${BRINDLEWICK_XVFB_SCREEN:-1920x1080x24}" -noreset -nolisten tcp -ardelay 60000 3>"$number_file" 2>/dev/null &
server=$!
# The number comes as a whole line once the server takes connections; a slow machine only waits longer.
for _ in $(seq 6000); do
  grep -q $'\n' "$number_file" 2>/dev/null && break
  kill -0 "$server" 2>/dev/null || { echo "with_xvfb: Xvfb did not start" >&2; exit 1; }
  sleep 0.01
done
display=$(head -n 1 "$number_file")
[ -n "$display" ] || { echo "with_xvfb: Xvfb gave no display number within a minute" >&2; exit 1; }
export DISPLAY=":$display"
unset WAYLAND_DISPLAY
status=0
"$@" || status=$?
exit "$status"
