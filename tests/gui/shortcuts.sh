#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The desktop's keys at the real window: Ctrl+Z does nothing while "Undo Last Move" is grayed and
# takes back e2-e4 and the computer's reply once it is not; Ctrl+N asks "Restart game?" (No keeps
# the game); Ctrl+Q asks "Are you sure?" and Yes ends the program with status 0.
set -euo pipefail
source "$(dirname "$0")/lib/session.bash"
in_xvfb "$@"

start_past_intro
main=$MAIN

# The client area as it is now, into file $1.
client_shot() {
    import -window root -crop "794x548+$CLIENT_X+$CLIENT_Y" +repage "$1"
}
# In how many pixels client shots $1 and $2 differ.
pixels_apart() {
    local d
    d=$(compare -metric AE "$1" "$2" null: 2>&1 || true)
    echo "${d%% *}"
}
# Presses keys $1 in the main window and expects a box captioned $2; prints its id.
box_after() {
    local box name
    keys_to "$main" "$1"
    box=$(wait_for_dialog "$GAME_PID" "$main")
    name=$(xdotool getwindowname "$box")
    [ "$name" = "$2" ] || fail "$1 shows a box captioned '$name', not '$2'"
    echo "$box"
}

client_shot "$WORK_DIR/start.png"
shoot "$WORK_DIR/before.png"
keys_to "$main" ctrl+z
handled_so_far "$main"
[ -z "$(other_windows "$GAME_PID" "$main")" ] || fail "Ctrl+Z at the start shows a box"
client_shot "$WORK_DIR/grayed.png"
(($(pixels_apart "$WORK_DIR/start.png" "$WORK_DIR/grayed.png") == 0)) ||
    fail "Ctrl+Z changed the screen while Undo Last Move is grayed (shots in $WORK_DIR)"

drag_move 33 35  # e2-e4; the computer answers
wait_for_answer 33 35 "$WORK_DIR/before.png"
client_shot "$WORK_DIR/moved.png"
(($(pixels_apart "$WORK_DIR/start.png" "$WORK_DIR/moved.png") > 0)) || fail "e2-e4 moved nothing"
keys_to "$main" ctrl+z
wait_for_screen "the board as at the start after Ctrl+Z" shows_picture \
    "794x548+$CLIENT_X+$CLIENT_Y" "$WORK_DIR/start.png"

box=$(box_after ctrl+n Talvenor)
keys_to "$box" Escape
wait_until_gone "$box"
kill -0 "$GAME_PID" || fail "the game ended after No to Restart game?"

box=$(box_after ctrl+q Quit)
keys_to "$box" alt+y
wait_for_exit "$GAME_PID"
((EXIT_CODE == 0)) || fail "Ctrl+Q and Yes ended the game with status $EXIT_CODE"
echo "PASS: Ctrl+Z grayed and after a move, Ctrl+N asked, Ctrl+Q quit"
