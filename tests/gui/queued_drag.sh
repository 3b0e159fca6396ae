#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Clicks made while the computer answers are not played later: at level 10 White's pawn is
# dragged e2-e4 and, once the drop is seen and still during the half-second pause before Black's
# answer, d2-d4; once Black has answered and the game has handled everything sent to it, d2 still
# holds its pawn, d4 is empty, and Black has moved one piece.
set -euo pipefail
source "$(dirname "$0")/lib/session.bash"
in_xvfb "$@"

start_past_intro
main=$MAIN
menu_command_yes "$main" d 0  # "1&0  Hard"

# A machine too busy to make the second drag within the pause tries again from a new game: the
# drag must be made while the game answers.
for attempt in 1 2 3; do
    shoot "$WORK_DIR/before.png"
    start=$(date +%s%N)
    quick_drag 33 35  # e2-e4
    wait_for_board "e2-e4 on the board" 33 35
    quick_drag 25 27  # d2-d4, made before Black answers
    made=$((($(date +%s%N) - start) / 1000000))
    # The pointer stays on d4, where a drag played late would put the pawn.
    wait_for_answer 33 35 "$WORK_DIR/before.png"
    handled_so_far "$main"
    rest_pointer
    ((made < 450)) && break
    echo "attempt $attempt: the two drags took $made ms, longer than the pause before the answer"
    ((attempt < 3)) || fail "three times the two drags took longer than the pause before the answer"
    menu_command_yes "$main" g r
done
shoot "$WORK_DIR/screen.png"

mapfile -t d < <(square_differences "$WORK_DIR/screen.png")
shown() { ((d[$1] >= PIECE_MIN)); }
empty() { ((d[$1] <= EMPTY_MAX)); }
empty 33 && shown 35 || fail "e2-e4 was not played (screenshot kept as $WORK_DIR/screen.png)"
shown 25 || fail "the drag made during the computer's answer was played: d2 is empty"
empty 27 || fail "the drag made during the computer's answer was played: d4 shows a piece"
moved=$(black_ranks_emptied "$WORK_DIR/screen.png")
((moved == 1)) || fail "$moved black pieces left their squares (screenshot in $WORK_DIR)"
kill -0 "$GAME_PID" || fail "the game ended"
echo "PASS: the drag made during the computer's answer ($made ms after the first began) was dropped"
