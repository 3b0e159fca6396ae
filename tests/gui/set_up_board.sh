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

# The board empty and the trays full: set-up mode has begun.
entered() { check_screen entered "" ""; }

# Prints the screen point of the centre of tray cell $1.
cell_centre() {
    local k=$1 x
    if ((k < 16)); then x=$((90 + 49 * (k % 2))); else x=$((606 + 49 * (k % 2))); fi
    echo "$((CLIENT_X + x + 24)) $((CLIENT_Y + 24 + 49 * ((k % 16) / 2) + 24))"
}

# Drags with the mouse from screen point ($1, $2) to ($3, $4) in a few steps.
drag_points() {
    xdotool mousemove "$1" "$2" mousedown 1 \
        mousemove $(($1 + ($3 - $1) / 3)) $(($2 + ($4 - $2) / 3)) \
        mousemove $(($1 + 2 * ($3 - $1) / 3)) $(($2 + 2 * ($4 - $2) / 3)) \
        mousemove "$3" "$4" mouseup 1
}

# Drags the piece waiting in cell $1 to square $2.
cell_to_square() {
    local fx fy tx ty
    read -r fx fy <<<"$(cell_centre "$1")"
    read -r tx ty <<<"$(square_centre "$2")"
    drag_points "$fx" "$fy" "$tx" "$ty"
}

# Prints, one a line, how many pixels of each block of the area $2 (cut into blocks $3, row by
# row) differ between the client area of screenshot $1 and the empty board picture.
changed_pixels() {
    convert "$WORK_DIR/board.png" \( "$1" -crop "794x548+$CLIENT_X+$CLIENT_Y" +repage \) \
        -compose difference -composite -colorspace gray -threshold 0 \
        -crop "$2" +repage -crop "$3" -format '%[fx:round(mean*w*h)]\n' info:
}

# Whether $SHOT shows a piece on the squares listed in $1 and on no other square, and the tray
# cells listed in $2 empty and the others holding a piece; SEEN lists what does not.
board_and_trays() {
    local wrong="" i d
    local -a squares cells
    mapfile -t squares < <(changed_pixels "$SHOT" 384x384+204+28 48x48)
    # Cells lie on a 49-pixel pitch; the one-pixel gaps between them never change.
    mapfile -t cells < <(changed_pixels "$SHOT" 98x392+90+24 49x49; changed_pixels "$SHOT" 98x392+606+24 49x49)
    if ((${#squares[@]} != 64 || ${#cells[@]} != 32)); then
        SEEN="no board in $SHOT"
        return 1
    fi
    for ((i = 0; i < 64; i++)); do
        d=${squares[i]}
        if [[ " $1 " == *" $i "* ]]; then
            ((d >= PIECE_MIN)) || wrong+=" square $i shows no piece ($d);"
        else
            ((d <= EMPTY_MAX)) || wrong+=" square $i is not empty ($d);"
        fi
    done
    for ((i = 0; i < 32; i++)); do
        d=${cells[i]}
        if [[ " $2 " == *" $i "* ]]; then
            ((d <= EMPTY_MAX)) || wrong+=" cell $i is not empty ($d);"
        else
            ((d >= PIECE_MIN)) || wrong+=" cell $i shows no piece ($d);"
        fi
    done
    SEEN="$wrong (screenshot $SHOT)"
    [ -z "$wrong" ]
}

# Waits until the screen, kept as $WORK_DIR/$1.png, shows the squares listed in $2 holding a
# piece and the others empty, the tray cells listed in $3 empty and the others holding a piece.
check_screen() {
    SHOT=$WORK_DIR/$1.png wait_for_screen "state $1 of the board and the trays" board_and_trays "$2" "$3"
}

menu_command_yes "$main" g s entered

cell_to_square 25 32  # the white king
check_screen king "32" "25"
cell_to_square 6 27   # the black queen, out of the cell she shares with her reserves
check_screen queen "27 32" "6 25"
cell_to_square 19 44  # a white knight, likewise
check_screen knight "27 32 44" "6 19 25"
cell_to_square 0 27   # a black rook onto the queen: back to its cell
handled_so_far "$main"
check_screen arranged "27 32 44" "6 19 25"

read -r fx fy <<<"$(square_centre 44)"
read -r tx ty <<<"$(cell_centre 10)"
drag_points "$fx" "$fy" "$tx" "$ty"  # the knight released over the far tray goes home
check_screen put_back "27 32" "6 25"

# The About box covers the board; closed, the board is back as it was.
open_menu "$main" a
choose_item Return
about=$(wait_for_dialog "$GAME_PID" "$main")
keys_to "$about" Return
wait_until_gone "$about"
check_screen uncovered "27 32" "6 25"

xdotool windowunmap --sync "$main"
xdotool windowmap --sync "$main"
check_screen mapped "27 32" "6 25"

kill -0 "$GAME_PID" || fail "the game ended"
echo "PASS: trays laid out, pieces dragged onto the board and back, repainted where they stand"
