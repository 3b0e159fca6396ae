#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The computer answers at the real window: in "Human vs Computer", the mode the game starts in,
# White's pawn is dragged e2-e4 with the mouse, and once the board holds still after the answer
# one black piece has left its start square for an empty one on the screen, White's pawn still
# on e4.
set -euo pipefail
source "$(dirname "$0")/lib/session.bash"
in_xvfb "$@"

start_past_intro
main=$MAIN
shoot "$WORK_DIR/before.png"
drag_move 33 35  # e2-e4
wait_for_answer 33 35 "$WORK_DIR/before.png"
cp "$SHOT" "$WORK_DIR/screen.png"

mapfile -t d < <(square_differences "$WORK_DIR/screen.png")
shown() { ((d[$1] >= PIECE_MIN)); }
empty() { ((d[$1] <= EMPTY_MAX)); }

empty 33 || fail "e2 still shows a piece (screenshot kept as $WORK_DIR/screen.png)"
shown 35 || fail "White's pawn is not on e4"
left=() landed=()
for square in $(seq 0 63); do
    column=$((square % 8))
    if ((column >= 6)); then
        empty "$square" && left+=("$square")
    elif ((column >= 2 && square != 35)); then
        shown "$square" && landed+=("$square")
    fi
done
((${#left[@]} == 1)) || fail "${#left[@]} black start squares are empty (${left[*]:-none}); screenshot in $WORK_DIR"
((${#landed[@]} == 1)) || fail "${#landed[@]} middle squares show a black piece (${landed[*]:-none})"
[ -z "$(other_windows "$GAME_PID" "$main")" ] || fail "a box is shown after the reply"
kill -0 "$GAME_PID" || fail "the game ended"
echo "PASS: Black answered e2-e4 from ${left[0]} to ${landed[0]}"
