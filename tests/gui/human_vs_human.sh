#!/usr/bin/env bash
# Two people at the real window: "Human vs Human" chosen from the menu with the keyboard and
# confirmed, then a white pawn and a black pawn dragged two squares each with the mouse.
set -euo pipefail
source "$(dirname "$0")/lib/session.bash"
in_xvfb "$@"

extract_plain_tiles
start_past_intro
main=$MAIN

# Game menu, then "Human vs Human"; the question is answered Yes.
keys_to "$main" alt+g
sleep 0.3
xdotool key --delay 120 h
question=$(wait_for_dialog "$GAME_PID" "$main")
keys_to "$question" alt+y
wait_until_gone "$question"
sleep 0.5

eval "$(xdotool getwindowgeometry --shell "$main")"
((WIDTH == 794 && HEIGHT > 548)) || fail "main window is ${WIDTH}x${HEIGHT}"
client_x=$X
client_y=$((Y + HEIGHT - 548))

# Screen point of the centre of square $1.
centre() {
    echo "$((client_x + 204 + 48 * ($1 % 8) + 24)) $((client_y + 28 + 48 * ($1 / 8) + 24))"
}

# Drags whatever stands on square $1 to square $2 in a few steps.
drag() {
    local from to fx fy tx ty i
    read -r fx fy <<<"$(centre "$1")"
    read -r tx ty <<<"$(centre "$2")"
    xdotool mousemove "$fx" "$fy"
    sleep 0.2
    xdotool mousedown 1
    sleep 0.2
    for i in 1 2 3 4; do
        xdotool mousemove $((fx + (tx - fx) * i / 4)) $((fy + (ty - fy) * i / 4))
        sleep 0.1
    done
    xdotool mouseup 1
    sleep 1  # the half-second pause after a completed move
    xdotool mousemove 1000 750
    sleep 0.3
}

drag 25 27  # white pawn d2-d4
drag 30 28  # black pawn d7-d5
import -window root "$WORK_DIR/screen.png"

# Pixels in which a square differs from the better matching plain tile.
tile_difference() {
    local x=$((client_x + 204 + 48 * ($1 % 8))) y=$((client_y + 28 + 48 * ($1 / 8))) best=999999 tile diff
    convert "$WORK_DIR/screen.png" -crop "48x48+$x+$y" +repage "$WORK_DIR/square.png"
    for tile in WhiteTile BlackTile; do
        diff=$(compare -metric AE "$WORK_DIR/$tile.png" "$WORK_DIR/square.png" null: 2>&1 || true)
        diff=${diff%% *}
        ((diff < best)) && best=$diff
    done
    echo "$best"
}

empty_max=20
piece_min=150
errors=0
for square in 25 26 29 30; do
    d=$(tile_difference "$square")
    ((d <= empty_max)) || { echo "square $square is not empty ($d)"; errors=$((errors + 1)); }
done
for square in 27 28 24 31 33 38; do
    d=$(tile_difference "$square")
    ((d >= piece_min)) || { echo "square $square shows no piece ($d)"; errors=$((errors + 1)); }
done
((errors == 0)) || fail "$errors squares wrong (screenshot kept as $WORK_DIR/screen.png)"
kill -0 "$GAME_PID" || fail "the game ended"
echo "PASS: both pawns moved two squares in Human vs Human"
