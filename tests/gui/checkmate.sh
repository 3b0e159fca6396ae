#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A game to its end at the real window: in "Human vs Human" the fool's mate is dragged with the
# mouse (f2-f3, e7-e5, g2-g4, Qd8-h4), the "GAME OVER!" box is found and closed with Return, and
# the new game that follows, with no question asked, shows the board exactly as it was at the
# start.
set -euo pipefail
source "$(dirname "$0")/lib/session.bash"
in_xvfb "$@"

start_past_intro
main=$MAIN

# Game menu, then "Human vs Human"; the question is answered Yes.
menu_command_yes "$main" g h

board="384x384+$((CLIENT_X + 204))+$((CLIENT_Y + 28))"
convert "$SHOT" -crop "$board" +repage "$WORK_DIR/start-board.png"

drag_move 41 42  # f2-f3
drag_move 38 36  # e7-e5
drag_move 49 51  # g2-g4
[ -z "$(other_windows "$GAME_PID" "$main")" ] || fail "a box is shown before the mate"
quick_drag 31 59  # Qd8-h4, mate

box=$(wait_for_dialog "$GAME_PID" "$main")
caption=$(xdotool getwindowname "$box")
[ "$caption" = "GAME OVER!" ] || fail "the box after the mate is captioned \"$caption\""
rest_pointer
keys_to "$box" Return
wait_until_gone "$box"

# The restart needs no answer: the start position comes back with no box in front of it.
restarted_unasked() {
    [ -z "$(other_windows "$GAME_PID" "$main")" ] || fail "a box follows the game's end (no question is asked)"
    board_shows "$START_EMPTY" "$START_FULL"
}
wait_for_screen "the start position after the mate" restarted_unasked

wait_for_screen "the new game's board, pixel for pixel the start's" shows_picture "$board" \
    "$WORK_DIR/start-board.png"
kill -0 "$GAME_PID" || fail "the game ended"
echo "PASS: the fool's mate ends the game with \"GAME OVER!\" and a new game starts at once"
