#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Every dialog at the real window, in the locale GAME_LOCALE names (C when unset): the start-up
# screen, About, Custom Pieces, and in "Human vs Human" a pawn promoted through the "Queening" box
# (a2-a4 b7-b5 axb5 a7-a6 bxa6 Bc8-b7 axb7 Nb8-c6 bxa8, Return for the queen), then the queen's
# check announced and the "Hint" box of "Escape Moves" opened from the Check menu. Under the theme
# GAME_THEME names (Qt's own palette when unset) every text of every box stands out from what it
# stands on by 4.5:1 at the least in the screenshots.
set -euo pipefail
source "$(dirname "$0")/lib/session.bash"
source "$(dirname "$0")/lib/themes.bash"
in_xvfb "$@"
use_theme

pack=$(dirname "$EXE")/../art/talvenor.pak
extract_resources "$pack" "$WORK_DIR" ChessBoard Quee_wh Queewh_m
convert "$WORK_DIR/ChessBoard.bmp" "$WORK_DIR/board.png"
start_game
main=$(wait_for_main_window "$GAME_PID")

# Waits for the box that follows, expects caption $1 (any for the start-up screen's ""),
# measures its texts' contrast (template $3, or "message" for a message box) and closes it with
# key $2.
expect_box() {
    local box caption
    box=$(wait_for_dialog "$GAME_PID" "$main")
    caption=$(xdotool getwindowname "$box")
    [ -z "$1" ] || [ "$caption" = "$1" ] || fail "the box shown is captioned \"$caption\", not \"$1\""
    check_contrast "$box" "$3"
    keys_to "$box" "$2"
    wait_until_gone "$box"
}

expect_box "" Return 0
locate_client "$main"
wait_for_start_position

open_menu "$main" a
choose_item Return
expect_box About Return 1

open_menu "$main" p
choose_item u
expect_box "Custom Pieces" Escape 6

open_menu "$main" g
choose_item h
expect_box Talvenor alt+y message
locate_client "$main"
wait_for_start_position
for move in "1 3" "14 12" "3 12" "6 5" "12 5" "23 14" "5 14" "15 21"; do
    read -r from to <<<"$move"
    drag_move "$from" "$to"
done
quick_drag 14 7  # bxa8: the promotion box opens at the drop
expect_box Queening Return 4
rest_pointer
expected_square 7 Quee_wh Queewh_m
queen_on_a8() {
    local d
    d=$(square_mismatch 7 "$SHOT")
    SEEN="a8 differing from a white queen in $d pixels ($SHOT)"
    ((d <= 20))
}
wait_for_screen "a white queen on a8" queen_on_a8

drag_move 62 61  # h7-h6
quick_drag 7 31  # Qxd8+
expect_box Check Return message
rest_pointer
open_menu "$main" c
choose_item e
expect_box Hint Escape 3

kill -0 "$GAME_PID" || fail "the game ended"
echo "PASS: every dialog opened${GAME_LOCALE:+ in $GAME_LOCALE}, readable${GAME_THEME:+ under $GAME_THEME}, and the pawn became a queen"
