# Full screen and a maximised window, with a window manager (openbox) on a 4K screen, as on a desktop
# (CTest runs this one under a 3840 x 2160 Xvfb): F11 fills the screen with the picture at 3x, the
# largest scale that fits it, and a click lands on the square under it; F11 again gives back the 2x
# window. A double click on the title bar maximises the window: the picture at 2x, centred in the
# border, where a press does nothing. Left Control with - leaves the maximised window, and full screen,
# for the window of the next scale down.
source "$(dirname "$0")/harness.sh"

BORDER="24,24,28"

openbox --sm-disable >"$WORKDIR/openbox.log" 2>&1 &
WINDOW_MANAGER=$!
stop_window_manager() {
  kill "$WINDOW_MANAGER" 2>/dev/null || true
  wait "$WINDOW_MANAGER" 2>/dev/null || true
}
trap 'stop_window_manager; cleanup' EXIT
window_manager_runs() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; }
wait_until "the window manager" window_manager_runs

window_width_is() {
  read_window_geometry
  [ "$WINDOW_W" = "$1" ]
}

no_border_in_corners() {
  local x y
  for x in 0 3740; do
    for y in 0 2060; do
      [ "$(count_color "$1" "$x" "$y" 100 100 "$BORDER")" -eq 0 ] || return 1
    done
  done
}

start_app
[ "$(window_size)" = "2560x1440" ] || fail "the window opened at $(window_size), not 2x (2560x1440)"

# F11: the window fills the screen, the picture at 3x to its edges; a click lands on the square under it.
press_key F11
wait_until "the window to fill the screen" window_size_is 3840x2160
wait_for_screen full-screen "the picture at 3x, without a border" no_border_in_corners
press_key 2
read -r x y < <(square_at 30 20 3)
click 1 "$x" "$y"
save_town
saved_paths_are 30,20
press_key F11
wait_until "the window to come back from full screen" window_size_is 2560x1440

# A double click on the title bar maximises the window: the picture at 2x, centred in the border.
# The window manager gives the window its frame back once it is out of full screen.
frame_top=0
title_bar_back() {
  read -r _ _ frame_top _ < <(xprop -id "$WINDOW" _NET_FRAME_EXTENTS | sed -n 's/.*= //; s/,//gp')
  [ "${frame_top:-0}" -gt 0 ]
}
wait_until "the window's title bar" title_bar_back
read_window_geometry
xdotool mousemove "$((WINDOW_X + 300))" "$((WINDOW_Y - frame_top / 2))" click --repeat 2 --delay 80 1
wait_until "the window to be maximised" window_width_is 3840
[ "$WINDOW_H" -lt 2160 ] && [ "$WINDOW_H" -ge 1520 ] || fail "the maximised window is $(window_size)"
left=640 top=$(((WINDOW_H - 1440) / 2))
# Strips 40 pixels wide along the picture's edges, outside (all border) and inside (none).
border_around_picture() {
  [ "$(count_color "$1" $((left - 40)) "$top" 40 1440 "$BORDER")" -eq $((40 * 1440)) ] &&
    [ "$(count_color "$1" "$left" $((top - 40)) 2560 40 "$BORDER")" -eq $((2560 * 40)) ] &&
    [ "$(count_color "$1" "$left" "$top" 40 1440 "$BORDER")" -eq 0 ] &&
    [ "$(count_color "$1" "$left" "$top" 2560 40 "$BORDER")" -eq 0 ] &&
    [ "$(count_color "$1" $((left + 2520)) "$top" 40 1440 "$BORDER")" -eq 0 ] &&
    [ "$(count_color "$1" $((left + 2560)) "$top" 40 1440 "$BORDER")" -eq $((40 * 1440)) ]
}
wait_for_screen maximised "the picture at 2x in a border of $left x $top pixels" border_around_picture
click 1 300 1000
read -r x y < <(square_at 40 30 2 "$left" "$top")
click 1 "$x" "$y"
save_town
saved_paths_are 30,20 40,30

# Left Control with -: out of the maximised window, to the window of 1x.
expect_message "Scale 1x" ctrl minus
wait_until "the window to leave maximised for 1280x720" window_size_is 1280x720
# And out of full screen, at 3x there, to the window of 2x.
press_key F11
wait_until "the window to fill the screen" window_size_is 3840x2160
expect_message "Scale 2x" ctrl minus
wait_until "the window to leave full screen for 2560x1440" window_size_is 2560x1440
stop_app
echo "PASS"
