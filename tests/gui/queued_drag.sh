#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Clicks made while the computer answers are not played later: at level 10 White's pawn is
# dragged e2-e4 and at once, during the half-second pause before Black's answer, d2-d4; once
# Black has answered, d2 still holds its pawn, d4 is empty, and Black has moved one piece.
set -euo pipefail
source "$(dirname "$0")/lib/session.bash"
in_xvfb "$@"

extract_plain_tiles
start_past_intro
main=$MAIN
menu_command_yes "$main" d 0  # "1&0  Hard"
locate_client "$main"

start=$(date +%s%N)
quick_drag 33 35 0.02  # e2-e4
quick_drag 25 27 0.02  # d2-d4, made before Black answers
made=$((($(date +%s%N) - start) / 1000000))
((made < 450)) || fail "the two drags took $made ms, longer than the pause before the answer"
sleep 2
xdotool mousemove "$REST_X" "$REST_Y"
sleep 0.3
import -window root "$WORK_DIR/screen.png"

shown() { (($(tile_difference "$1" "$WORK_DIR/screen.png") >= 150)); }
empty() { (($(tile_difference "$1" "$WORK_DIR/screen.png") <= 20)); }
empty 33 && shown 35 || fail "e2-e4 was not played (screenshot kept as $WORK_DIR/screen.png)"
shown 25 || fail "the drag made during the computer's answer was played: d2 is empty"
empty 27 || fail "the drag made during the computer's answer was played: d4 shows a piece"
moved=0
for square in $(seq 0 63); do
    ((square % 8 >= 6)) && empty "$square" && moved=$((moved + 1))
done
((moved == 1)) || fail "$moved black pieces left their squares (screenshot in $WORK_DIR)"
kill -0 "$GAME_PID" || fail "the game ended"
echo "PASS: the drag made during the computer's answer ($made ms after the first began) was dropped"
