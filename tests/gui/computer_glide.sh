#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The computer's piece glides to its square at the real window, at levels 1 and 10: the client
# area is read again and again after White's e2-e4, some pictures catch Black's piece between
# its squares, and the last one is exactly what the move used to leave at once (the picture
# before it with the piece's square plain and the piece drawn through its mask on its target).
# Then, under a window manager, the window closed in the middle of a glide ends the program
# cleanly.
set -euo pipefail
source "$(dirname "$0")/lib/session.bash"
in_xvfb "$@"

pack=$(dirname "$EXE")/../art/talvenor.pak
FRAMES=$(dirname "$EXE")/../tests/x11_frames
[ -x "$FRAMES" ] || fail "no $FRAMES (the x11_frames target)"
extract_resources "$pack" "$WORK_DIR" ChessBoard Pawn_bk Pawnbk_m Knig_bk Knigbk_m
convert "$WORK_DIR/ChessBoard.bmp" "$WORK_DIR/board.png"
extract_plain_tiles
start_window_manager
start_past_intro
main=$MAIN
locate_client "$main"

# Pixels in which images $1 and $2 differ.
differing() {
    local d
    d=$(compare -metric AE "$1" "$2" null: 2>&1 || true)
    echo "${d%% *}"
}

# The client-area offset of square $1's top-left corner, as "+x+y".
square_at() {
    echo "+$((204 + 48 * ($1 % 8)))+$((28 + 48 * ($1 / 8)))"
}

# Whether square $1 of client picture $2 is a plain tile.
plain() {
    local tile d best=999999
    convert "$2" -crop "48x48$(square_at "$1")" +repage "$WORK_DIR/square.png"
    for tile in WhiteTile BlackTile; do
        d=$(differing "$WORK_DIR/$tile.png" "$WORK_DIR/square.png")
        ((d < best)) && best=$d
    done
    ((best <= 20))
}

# Plays e2-e4 and keeps every picture of the client area until Black's piece has landed (read by
# x11_frames, as fast as the X server gives them, whatever the load does to this script), as
# $WORK_DIR/$1-N.png: N from 0, the picture once White's move is made and before Black's starts,
# SHOTS of them; the last one is also $WORK_DIR/$1-after.png.
shoot_reply() {
    local dir=$WORK_DIR/$1-frames frames=() f first=-1 i apart
    mkdir -p "$dir"
    shoot "$WORK_DIR/$1-drag.png"
    "$FRAMES" "$CLIENT_X" "$CLIENT_Y" 794 548 "$dir" >"$dir.out" 2>"$dir.err" &
    local reader=$!
    GAME_PIDS+=("$reader")
    wait_until "x11_frames to read the screen ($(cat "$dir.err"))" grep -q ready "$dir.out"
    quick_drag 33 35
    wait_for_answer 33 35 "$WORK_DIR/$1-drag.png"
    kill "$reader"
    wait "$reader" 2>/dev/null || true
    rest_pointer
    frames=("$dir"/frame-*.ppm)
    # The picture before Black's glide: the last one that differs from the board before the drag
    # in e2 and e4 alone, with the move made.
    convert "$WORK_DIR/$1-drag.png" -crop "794x548+$CLIENT_X+$CLIENT_Y" +repage "$WORK_DIR/$1-start.png"
    for ((i = 0; i < ${#frames[@]}; i++)); do
        f=${frames[i]}
        apart=$(BOARD_WINDOW= CLIENT_X=0 CLIENT_Y=0 squares_apart "$WORK_DIR/$1-start.png" "$f" | tr '\n' ' ')
        [ "$apart" = "33 35 " ] && plain 33 "$f" && first=$i
    done
    ((first >= 0)) || fail "$1: no picture shows e2-e4 made before Black's answer (pictures in $dir)"
    for ((i = first; i < ${#frames[@]}; i++)); do
        convert "${frames[i]}" "$WORK_DIR/$1-$((i - first)).png"
    done
    cp "$WORK_DIR/$1-$((i - first - 1)).png" "$WORK_DIR/$1-after.png"
    SHOTS=$((${#frames[@]} - first))
}

# Checks the glide of the reply shot as $1.
check_glide() {
    local name=$1 before="$WORK_DIR/$1-0.png" after="$WORK_DIR/$1-after.png" s from="" to="" i kind
    local -a mid=()
    plain 33 "$before" && ! plain 35 "$before" || fail "$name: the first picture is not the one after e2-e4"
    for s in $(seq 0 63); do
        plain "$s" "$before" && ! plain "$s" "$after" && to=$s
        ! plain "$s" "$before" && plain "$s" "$after" && from=$s
    done
    [ -n "$from" ] && [ -n "$to" ] || fail "$name: no black piece moved (pictures in $WORK_DIR)"
    case $from in
        15 | 55) kind=Knig ;;
        *) ((from % 8 == 6)) && kind=Pawn || fail "$name: a piece left $from at the first move" ;;
    esac
    for ((i = 1; i < SHOTS; i++)); do
        [ "$(differing "$before" "$WORK_DIR/$name-$i.png")" != 0 ] &&
            [ "$(differing "$after" "$WORK_DIR/$name-$i.png")" != 0 ] && mid+=("$i")
    done
    ((${#mid[@]} > 0)) || fail "$name: none of $SHOTS pictures shows the piece on its way (in $WORK_DIR)"
    convert "$WORK_DIR/board.png" -crop "48x48$(square_at "$from")" +repage "$WORK_DIR/plain-$from.png"
    expected_square "$to" "${kind}_bk" "${kind}bk_m"
    convert "$before" "$WORK_DIR/plain-$from.png" -geometry "$(square_at "$from")" -composite \
        "$WORK_DIR/want-$to.png" -geometry "$(square_at "$to")" -composite "$WORK_DIR/$name-want.png"
    local d
    d=$(differing "$WORK_DIR/$name-want.png" "$after")
    ((d == 0)) || fail "$name: the picture after the glide differs from the move made at once in $d pixels (in $WORK_DIR)"
    echo "$name: $from-$to, ${#mid[@]} of $SHOTS pictures on the way (${mid[*]})"
}

shoot_reply level1
check_glide level1
menu_command_yes "$main" d 0  # "1&0  Hard", a new game
shoot_reply level10
check_glide level10

# Closed while the piece glides, as soon as it is seen to have left its square: the program
# ends, with status 0.
menu_command_yes "$main" g r
shoot "$WORK_DIR/before.png"
drag_move 33 35
wait_for_screen "Black's piece on its way" board_moved_besides "$WORK_DIR/before.png" 33 35
xdotool key alt+F4
wait_for_exit "$GAME_PID"
((EXIT_CODE == 0)) || fail "closed in the middle of a glide, the program ended with status $EXIT_CODE"
echo "PASS: the computer's piece glides at levels 1 and 10 and lands as before; closing mid-glide ends cleanly"
