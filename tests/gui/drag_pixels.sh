#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Every pixel of the real window around a long drag: a white pawn is held and circled over the
# board many times, the screen is read where the pointer stops (it must show exactly the lit
# squares and the pawn drawn through its mask over the board), and once the pawn is dropped back
# on its own square the window must be exactly as it was before the drag.
set -euo pipefail
source "$(dirname "$0")/lib/session.bash"
in_xvfb "$@"

PACK=$(dirname "$EXE")/../art/talvenor.pak
[ -f "$PACK" ] || fail "no art pack at $PACK"
for name in WhiteTile BlackTile HiWh HiBk Pawn_wh Pawnwh_m; do
    extract_resource "$PACK" "$name" "$WORK_DIR/$name.bmp"
done

start_past_intro
eval "$(xdotool getwindowgeometry --shell "$MAIN")"
((WIDTH == 794 && HEIGHT > 548)) || fail "main window is ${WIDTH}x${HEIGHT}"
client_x=$X
client_y=$((Y + HEIGHT - 548))

# Client coordinates of square $1's top-left corner, and of its centre.
square_corner() { echo "$((204 + 48 * ($1 % 8))) $((28 + 48 * ($1 / 8)))"; }
square_centre() { read -r x y <<<"$(square_corner "$1")"; echo "$((x + 24)) $((y + 24))"; }

shoot_window() { import -window root -crop "${WIDTH}x${HEIGHT}+$X+$Y" +repage "$1"; }
shoot_client() { import -window root -crop "794x548+$client_x+$client_y" +repage "$1"; }

shoot_window "$WORK_DIR/before-window.png"
shoot_client "$WORK_DIR/before.png"

# The king's pawn (square 33) is held at its centre, then the pointer circles the middle of the
# board three times, 150 steps a turn, and comes to rest on the centre of square 20; a row's
# pause holds it still that long after each turn, long enough for the game to stop following a
# piece at rest and start again when it moves on.
pawn=33
rest=20
read -r px py <<<"$(square_centre $pawn)"
read -r rx ry <<<"$(square_centre $rest)"
rows=(
    "without a pause 0"
    "held still after each turn 0.3"
)
circles() {  # the pause after each turn, in seconds
    awk -v ox="$client_x" -v oy="$client_y" -v rx="$rx" -v ry="$ry" -v pause="$1" 'BEGIN {
        cx = 396; cy = 220; r = 80
        for (i = 0; i <= 450; i++) {
            a = 6.283185307179586 * i / 150
            printf "mousemove %d %d\nsleep 0.002\n", ox + cx + r * cos(a), oy + cy + r * sin(a)
            if (pause > 0 && i % 150 == 75) printf "sleep %s\n", pause
        }
        printf "mousemove %d %d\n", ox + rx, oy + ry
    }'
}
# What the screen must show: the picked square and the pawn's two targets lit, and the pawn
# where the pointer rests, kept at the offset it was picked up at (it sat centred on its
# square, so it is centred on square 20 now), drawn through its mask over the dark tile there.
tile_of() { (( ($1 / 8 + $1 % 8) % 2 == 0 )) && echo "$2" || echo "$3"; }
cp "$WORK_DIR/before.png" "$WORK_DIR/expected.png"
for square in $pawn 34 35; do
    read -r x y <<<"$(square_corner $square)"
    convert "$WORK_DIR/expected.png" "$WORK_DIR/$(tile_of $square HiBk HiWh).bmp" \
        -geometry "+$x+$y" -composite "$WORK_DIR/expected.png"
done
read -r w h <<<"$(identify -format '%w %h' "$WORK_DIR/Pawn_wh.bmp")"
read -r x y <<<"$(square_corner $rest)"
sx=$((x + (48 - w) / 2))
sy=$((y + (48 - h) / 2))
convert "$WORK_DIR/expected.png" -crop "${w}x${h}+$sx+$sy" +repage "$WORK_DIR/under.png"
# Mask black over the figure, image black outside it: AND then XOR keeps the background where
# the mask is white and shows the image where it is black.
[ "$(convert "$WORK_DIR/Pawnwh_m.bmp" -format %k info:)" = 2 ] || fail "the pawn's mask is not black and white"
convert "$WORK_DIR/under.png" "$WORK_DIR/Pawn_wh.bmp" \( "$WORK_DIR/Pawnwh_m.bmp" -negate \) \
    -composite "$WORK_DIR/sprite.png"
convert "$WORK_DIR/expected.png" "$WORK_DIR/sprite.png" -geometry "+$sx+$sy" -composite \
    "$WORK_DIR/expected.png"
# Back to its own square in a few steps and dropped there: the move is refused, the pawn goes
# home and every lit square is plain again.
awk -v ox="$client_x" -v oy="$client_y" -v px="$px" -v py="$py" -v rx="$rx" -v ry="$ry" 'BEGIN {
    for (i = 1; i <= 40; i++)
        printf "mousemove %d %d\nsleep 0.002\n", ox + rx + (px - rx) * i / 40, oy + ry + (py - ry) * i / 40
}' >"$WORK_DIR/home.xdo"
for row in "${rows[@]}"; do
    read -r -a f <<<"$row"
    pause=${f[-1]}
    name=${row% *}
    circles "$pause" >"$WORK_DIR/circles.xdo"
    xdotool mousemove $((client_x + px)) $((client_y + py)) mousedown 1
    xdotool - <"$WORK_DIR/circles.xdo"
    wait_for_screen "$name: the expected picture while the pawn is held" shows_picture \
        "794x548+$client_x+$client_y" "$WORK_DIR/expected.png"
    xdotool - <"$WORK_DIR/home.xdo"
    xdotool mouseup 1
    wait_for_screen "$name: the window as before the drag" shows_picture \
        "${WIDTH}x${HEIGHT}+$X+$Y" "$WORK_DIR/before-window.png"
done
rest_pointer
kill -0 "$GAME_PID" || fail "the game ended"
echo "PASS: every pixel right while the pawn is held after 450 moves, with and without pauses," \
    "and after it goes home"
