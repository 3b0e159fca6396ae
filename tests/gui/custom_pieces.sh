#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# "Custom Pieces" at the real window under a window manager, used with the keyboard only: Tab
# from list to list, first letters and arrow keys inside one, Return for OK (the new game shows
# the chosen characters), Escape for Cancel (nothing changes), the choices shown again, and each
# label's underlined letter (Alt with it) taking the focus to its list.
set -euo pipefail
source "$(dirname "$0")/lib/session.bash"
in_xvfb "$@"

pack=$(dirname "$EXE")/../art/talvenor.pak
extract_resources "$pack" "$WORK_DIR" ChessBoard Kg_wh Kgwh_m Quee_wh Queewh_m Quee_bk Queebk_m \
    AnimKg_wh AnimKgwh_m ReptQu_wh ReptQuwh_m Myt2Qu_bk Myt2Qubk_m Myt1Qu_bk Myt1Qubk_m
convert "$WORK_DIR/ChessBoard.bmp" "$WORK_DIR/board.png"
start_window_manager
start_past_intro
main=$MAIN

# Opens "C&ustom..." from the Pieces menu; sets DIALOG.
open_custom() {
    open_menu "$main" p
    choose_item u
    DIALOG=$(wait_for_dialog "$GAME_PID" "$main")
    [ "$(xdotool getwindowname "$DIALOG")" = "Custom Pieces" ] || fail "the dialog is not \"Custom Pieces\""
}

# Whether $SHOT shows the White King as the pictures of set prefix $1, the White Queen as $2,
# the Black Queen as $3 (after expected_pieces).
pieces_shown() {
    local s d wrong=""
    for s in 32 24 31; do
        d=$(square_mismatch "$s" "$SHOT")
        ((d <= 20)) || wrong+=" square $s differs from the expected piece in $d pixels;"
    done
    SEEN="$wrong (screenshot $SHOT)"
    [ -z "$wrong" ]
}

# Waits until the screen shows the White King as $1 (set prefix), the White Queen as $2, the
# Black Queen as $3; $4 names the state.
check_pieces() {
    expected_square 32 "${1}Kg_wh" "${1}Kgwh_m"
    expected_square 24 "${2}_wh" "${2}wh_m"
    expected_square 31 "${3}_bk" "${3}bk_m"
    SHOT=$WORK_DIR/$4.png wait_for_screen "the pieces of state $4" pieces_shown
}

check_pieces "" Quee Quee start

# OK has the focus: Tab, Tab reaches the White King's list; "l" picks Lion; Tab to the White
# Queen's, Up from the last entry (Traditional) picks Reptiles' Komodo Dragon; Return is OK.
open_custom
keys_to "$DIALOG" Tab Tab l Tab Up Return
wait_until_gone "$DIALOG"
check_pieces Anim ReptQu Quee ok

# Changes made and then Escape: nothing changes, once the game has handled all of it.
open_custom
keys_to "$DIALOG" Tab Tab Down Tab Tab Tab Tab Tab Tab Tab d Escape
wait_until_gone "$DIALOG"
handled_so_far "$main"
check_pieces Anim ReptQu Quee cancelled

# Opened again it shows the choices made: Return at once keeps them; Tab to the Black Queen's
# list (eight lists on) and "h" picks Harpy, then Return.
open_custom
keys_to "$DIALOG" Tab Tab Tab Tab Tab Tab Tab Tab Tab h Return
wait_until_gone "$DIALOG"
check_pieces Anim ReptQu Myt2Qu again

# Alt+Q takes the focus to the White Queen's list, Right steps it from Reptiles to Traditional;
# Alt+Q again to the Black Queen's, Left steps it from Mythical 2 to Mythical 1.
open_custom
keys_to "$DIALOG" alt+q Right alt+q Left Return
wait_until_gone "$DIALOG"
check_pieces Anim Quee Myt1Qu letters

kill -0 "$GAME_PID" || fail "the game ended"
echo "PASS: Custom Pieces worked from the keyboard: Tab, letters, arrows, labels' letters, Return and Escape"
