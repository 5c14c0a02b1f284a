# The editor opens a window titled Brindlewick at the background picture's size, draws the
# background, and ends with status 0 on Escape.
source "$(dirname "$0")/harness.sh"

start_app
expected=$(identify -format '%wx%h' "$WORKDIR/resources/background00.png")
size=$(window_size)
[ "$size" = "$expected" ] || fail "window is $size, the background picture is $expected"

# A point right of the centre (raylib starts the cursor, and so the hover preview, at the centre)
# shows the background picture's own pixel there.
cx=$(( ${expected%x*} * 3 / 4 )); cy=$(( ${expected#*x} / 2 + 40 ))
want=$("$IMAGEMAGICK_CONVERT" "$WORKDIR/resources/background00.png" -format "%[fx:int(255*p{$cx,$cy}.r)],%[fx:int(255*p{$cx,$cy}.g)],%[fx:int(255*p{$cx,$cy}.b)]" info:)
got=$(pixel "$cx" "$cy")
[ "$got" = "$want" ] || fail "pixel at $cx,$cy is $got, the background has $want"

stop_app
echo "PASS: window $size, background drawn, exit status 0"
