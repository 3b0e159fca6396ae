#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Two people at the real window: "Human vs Human" chosen from the menu with the keyboard and
# confirmed, then a white pawn and a black pawn dragged two squares each with the mouse.
set -euo pipefail
source "$(dirname "$0")/lib/session.bash"
in_xvfb "$@"

start_past_intro
main=$MAIN

# Game menu, then "Human vs Human"; the question is answered Yes.
menu_command_yes "$main" g h

drag_move 25 27  # white pawn d2-d4
drag_move 30 28  # black pawn d7-d5
wait_for_board "both pawns moved, nothing else" "25 26 29 30" "27 28 24 31 33 38"
kill -0 "$GAME_PID" || fail "the game ended"
echo "PASS: both pawns moved two squares in Human vs Human"
