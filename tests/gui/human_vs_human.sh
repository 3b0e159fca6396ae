#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Two people at the real window: "Human vs Human" chosen from the menu with the keyboard and
# confirmed, then a white pawn and a black pawn dragged two squares each with the mouse.
set -euo pipefail
source "$(dirname "$0")/lib/session.bash"
in_xvfb "$@"

extract_plain_tiles
start_past_intro
main=$MAIN

# Game menu, then "Human vs Human"; the question is answered Yes.
menu_command_yes "$main" g h

locate_client "$main"

drag_square 25 27  # white pawn d2-d4
drag_square 30 28  # black pawn d7-d5
import -window root "$WORK_DIR/screen.png"

empty_max=20
piece_min=150
errors=0
for square in 25 26 29 30; do
    d=$(tile_difference "$square" "$WORK_DIR/screen.png")
    ((d <= empty_max)) || { echo "square $square is not empty ($d)"; errors=$((errors + 1)); }
done
for square in 27 28 24 31 33 38; do
    d=$(tile_difference "$square" "$WORK_DIR/screen.png")
    ((d >= piece_min)) || { echo "square $square shows no piece ($d)"; errors=$((errors + 1)); }
done
((errors == 0)) || fail "$errors squares wrong (screenshot kept as $WORK_DIR/screen.png)"
kill -0 "$GAME_PID" || fail "the game ended"
echo "PASS: both pawns moved two squares in Human vs Human"
