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

# Plays e2-e4 and, once it is seen, reads the client area as often as it can into
# $WORK_DIR/$1-N.miff (N from 0, SHOTS of them) until Black's piece has landed: a square besides
# e2 and e4 changed from the first picture and the picture the same for STILL_MS; the last one is
# $WORK_DIR/$1-after.png.
shoot_reply() {
    local n=0 since i d
    drag_move 33 35
    import -window root -crop "794x548+$CLIENT_X+$CLIENT_Y" +repage "$WORK_DIR/$1-0.miff"
    convert "$WORK_DIR/$1-0.miff" "$WORK_DIR/$1-0.png"
    local deadline=$(($(now_ms) + WAIT_SECONDS * 1000)) moved=""
    since=$(now_ms)
    while :; do
        n=$((n + 1))
        import -window root -crop "794x548+$CLIENT_X+$CLIENT_Y" +repage "$WORK_DIR/$1-$n.miff"
        d=$(compare -metric AE "$WORK_DIR/$1-$((n - 1)).miff" "$WORK_DIR/$1-$n.miff" null: 2>&1 || true)
        if [ "${d%% *}" != 0 ]; then
            since=$(now_ms)
        elif [ -z "$moved" ]; then
            CLIENT_X=0 CLIENT_Y=0 SHOT=$WORK_DIR/$1-$n.miff board_moved_besides "$WORK_DIR/$1-0.miff" 33 35 &&
                moved=$n
        fi
        [ -n "$moved" ] && (($(now_ms) - since >= STILL_MS)) && break
        (($(now_ms) < deadline)) || fail "$1: Black's piece never landed (pictures in $WORK_DIR)"
    done
    convert "$WORK_DIR/$1-$n.miff" "$WORK_DIR/$1-after.png"
    for ((i = 1; i < n; i++)); do convert "$WORK_DIR/$1-$i.miff" "$WORK_DIR/$1-$i.png"; done
    SHOTS=$n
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
