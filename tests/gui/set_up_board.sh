#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Set Up Board at the real window: chosen with the keyboard and confirmed, the board empties and
# the trays fill; pieces dragged out of their cells onto squares (one out of a cell it shares
# with the reserves), one dropped on a taken square going home, one put back in its tray; the
# screen read back each time, and again after the About box covered the board and after the
# window was unmapped and mapped.
set -euo pipefail
source "$(dirname "$0")/lib/session.bash"
in_xvfb "$@"

extract_resources "$(dirname "$EXE")/../art/talvenor.pak" "$WORK_DIR" ChessBoard
convert "$WORK_DIR/ChessBoard.bmp" "$WORK_DIR/board.png"
start_past_intro
main=$MAIN

menu_command_yes "$main" g s "sleep 0.5"
locate_client "$main"

# Prints the screen point of the centre of tray cell $1.
cell_centre() {
    local k=$1 x
    if ((k < 16)); then x=$((90 + 49 * (k % 2))); else x=$((606 + 49 * (k % 2))); fi
    echo "$((CLIENT_X + x + 24)) $((CLIENT_Y + 24 + 49 * ((k % 16) / 2) + 24))"
}

# Drags with the mouse from screen point ($1, $2) to ($3, $4) in a few steps.
drag_points() {
    local i
    xdotool mousemove "$1" "$2"
    sleep 0.2
    xdotool mousedown 1
    sleep 0.2
    for i in 1 2 3 4; do
        xdotool mousemove $(($1 + ($3 - $1) * i / 4)) $(($2 + ($4 - $2) * i / 4))
        sleep 0.1
    done
    xdotool mouseup 1
    sleep 0.4
}

# Drags the piece waiting in cell $1 to square $2.
cell_to_square() {
    local fx fy tx ty
    read -r fx fy <<<"$(cell_centre "$1")"
    read -r tx ty <<<"$(square_centre "$2")"
    drag_points "$fx" "$fy" "$tx" "$ty"
}

empty_max=20
piece_min=150

# Prints, one a line, how many pixels of each block of the area $2 (cut into blocks $3, row by
# row) differ between the client area of screenshot $1 and the empty board picture.
changed_pixels() {
    convert "$WORK_DIR/board.png" \( "$1" -crop "794x548+$CLIENT_X+$CLIENT_Y" +repage \) \
        -compose difference -composite -colorspace gray -threshold 0 \
        -crop "$2" +repage -crop "$3" -format '%[fx:round(mean*w*h)]\n' info:
}

# Reads the screen back into $WORK_DIR/$1.png: the squares listed in $2 hold a piece and the
# others are empty, the tray cells listed in $3 are empty and the others hold a piece.
check_screen() {
    local shot=$WORK_DIR/$1.png errors=0 i d
    local -a squares cells
    xdotool mousemove 1000 750
    sleep 0.3
    import -window root "$shot"
    mapfile -t squares < <(changed_pixels "$shot" 384x384+204+28 48x48)
    # Cells lie on a 49-pixel pitch; the one-pixel gaps between them never change.
    mapfile -t cells < <(changed_pixels "$shot" 98x392+90+24 49x49; changed_pixels "$shot" 98x392+606+24 49x49)
    ((${#squares[@]} == 64 && ${#cells[@]} == 32)) || fail "$1: could not read the screen back"
    for ((i = 0; i < 64; i++)); do
        d=${squares[i]}
        if [[ " $2 " == *" $i "* ]]; then
            ((d >= piece_min)) || { echo "$1: square $i shows no piece ($d)"; errors=$((errors + 1)); }
        else
            ((d <= empty_max)) || { echo "$1: square $i is not empty ($d)"; errors=$((errors + 1)); }
        fi
    done
    for ((i = 0; i < 32; i++)); do
        d=${cells[i]}
        if [[ " $3 " == *" $i "* ]]; then
            ((d <= empty_max)) || { echo "$1: cell $i is not empty ($d)"; errors=$((errors + 1)); }
        else
            ((d >= piece_min)) || { echo "$1: cell $i shows no piece ($d)"; errors=$((errors + 1)); }
        fi
    done
    ((errors == 0)) || fail "$errors squares or cells wrong (screenshot kept as $shot)"
}

check_screen entered "" ""

cell_to_square 25 32  # the white king
cell_to_square 6 27   # the black queen, out of the cell she shares with her reserves
cell_to_square 19 44  # a white knight, likewise
cell_to_square 0 27   # a black rook onto the queen: back to its cell
check_screen arranged "27 32 44" "6 19 25"

read -r fx fy <<<"$(square_centre 44)"
read -r tx ty <<<"$(cell_centre 10)"
drag_points "$fx" "$fy" "$tx" "$ty"  # the knight released over the far tray goes home
check_screen put_back "27 32" "6 25"

# The About box covers the board; closed, the board is back as it was.
keys_to "$main" alt+a
sleep 0.3
xdotool key Return
about=$(wait_for_dialog "$GAME_PID" "$main")
sleep 0.3
keys_to "$about" Return
wait_until_gone "$about"
check_screen uncovered "27 32" "6 25"

xdotool windowunmap --sync "$main"
sleep 0.3
xdotool windowmap --sync "$main"
sleep 0.5
check_screen mapped "27 32" "6 25"

kill -0 "$GAME_PID" || fail "the game ended"
echo "PASS: trays laid out, pieces dragged onto the board and back, repainted where they stand"
