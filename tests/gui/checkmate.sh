#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A game to its end at the real window: in "Human vs Human" the fool's mate is dragged with the
# mouse (f2-f3, e7-e5, g2-g4, Qd8-h4), the "GAME OVER!" box is found and closed with Return, and
# the new game that follows shows the board exactly as it was at the start.
set -euo pipefail
source "$(dirname "$0")/lib/session.bash"
in_xvfb "$@"

start_past_intro
main=$MAIN

# Game menu, then "Human vs Human"; the question is answered Yes.
keys_to "$main" alt+g
sleep 0.3
xdotool key --delay 120 h
question=$(wait_for_dialog "$GAME_PID" "$main")
keys_to "$question" alt+y
wait_until_gone "$question"
sleep 0.5

locate_client "$main"
board="384x384+$((CLIENT_X + 204))+$((CLIENT_Y + 28))"
import -window root "$WORK_DIR/start.png"
convert "$WORK_DIR/start.png" -crop "$board" +repage "$WORK_DIR/start-board.png"

drag_square 41 42  # f2-f3
drag_square 38 36  # e7-e5
drag_square 49 51  # g2-g4
[ -z "$(other_windows "$GAME_PID" "$main")" ] || fail "a box is shown before the mate"
drag_square 31 59  # Qd8-h4, mate

box=$(wait_for_dialog "$GAME_PID" "$main")
caption=$(xdotool getwindowname "$box")
[ "$caption" = "GAME OVER!" ] || fail "the box after the mate is captioned \"$caption\""
keys_to "$box" Return
wait_until_gone "$box"
sleep 1
[ -z "$(other_windows "$GAME_PID" "$main")" ] || fail "a box follows the game's end (no question is asked)"

xdotool mousemove 1000 750
sleep 0.3
import -window root "$WORK_DIR/end.png"
convert "$WORK_DIR/end.png" -crop "$board" +repage "$WORK_DIR/end-board.png"
diff=$(compare -metric AE "$WORK_DIR/start-board.png" "$WORK_DIR/end-board.png" null: 2>&1 || true)
diff=${diff%% *}
((diff == 0)) || fail "the new game's board differs from the start in $diff pixels (kept in $WORK_DIR)"
kill -0 "$GAME_PID" || fail "the game ended"
echo "PASS: the fool's mate ends the game with \"GAME OVER!\" and a new game starts at once"
