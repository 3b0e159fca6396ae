#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Keys pressed while the computer answers are not played later, under a window manager: e2-e4 is
# made with the keyboard cursor and, once the drop is seen and still during the half-second pause
# before Black's answer, one row of keys is pressed (the cursor's d2-d4, a typed Nf3, Ctrl+Z,
# Ctrl+Q, Alt+G); once Black has answered, a Right moves the cursor at once from e4 to e5, which
# shows that the game has handled everything sent before it, and then no box or menu is open and
# the board holds e2-e4 and one move of Black's. A new game between the rows. With
# WITH_SCREEN_READER set, all that again while a stand-in screen reader listens on the
# accessibility bus, which holds every key back before the window gets it.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib/session.bash"
if [ -n "${WITH_SCREEN_READER:-}" ]; then
    source "$here/lib/a11y.bash"
    in_dbus_session "$@"
fi
in_xvfb "$@"

if [ -n "${WITH_SCREEN_READER:-}" ]; then
    enable_a11y
    listen_as_screen_reader
fi
start_window_manager

# name|keys for xdotool key, or "type TEXT" for a typed move and its Enter
rows=(
    "the cursor's d2-d4|Up Left Left space Right Right Return"
    "a typed Nf3|type Nf3"
    "Ctrl+Z, undo|ctrl+z"
    "Ctrl+Q, exit|ctrl+q"
    "Alt+G, the Game menu|alt+g"
)

# Whether the keyboard cursor's frame (its blue ring, one pixel in from the edge) is on square
# $1 of $SHOT and not on square $2; fails the test when a box or menu has opened.
cursor_on() {
    local x y colour
    [ -z "$(other_windows "$GAME_PID" "$main")" ] || fail "$name: a window opened (the keys were played)"
    read -r x y <<<"$(square_centre "$1")"
    colour=$(convert "$SHOT" -format '%[hex:p{'$((x - 23))','"$y"'}]' info:)
    SEEN="the pixel left of square $1's centre is #$colour"
    [ "$colour" = 1060FF ] || return 1
    read -r x y <<<"$(square_centre "$2")"
    [ "$(convert "$SHOT" -format '%[hex:p{'$((x - 23))','"$y"'}]' info:)" != 1060FF ]
}

# The game started afresh, past its start-up screen, the cursor shown on e2.
fresh_game() {
    start_past_intro
    main=$MAIN
    keys_to "$main" Right  # the first arrow only shows the cursor, on e2
}

fresh_game
for row in "${rows[@]}"; do
    name=${row%%|*}
    keys=${row#*|}
    # A machine too busy to press the keys within the pause tries again in a new game process
    # (what keys pressed after the answer did is not known): they must be pressed while the
    # game answers.
    for attempt in 1 2 3; do
        shoot "$WORK_DIR/before.png"
        start=$(date +%s%N)
        xdotool key --delay 20 space Right Right Return  # e2-e4
        wait_for_board "e2-e4 on the board" 33 35
        if [ "${keys%% *}" = type ]; then
            xdotool type --delay 20 "${keys#type }"
            xdotool key Return
        else
            xdotool key --delay 20 $keys
        fi
        made=$((($(date +%s%N) - start) / 1000000))
        ((made < 450)) && break
        echo "$name, attempt $attempt: the keys took $made ms, longer than the pause before the answer"
        ((attempt < 3)) || fail "$name: three times the keys took longer than the pause before the answer"
        kill "$GAME_PID"
        wait_for_exit "$GAME_PID"
        fresh_game
    done
    wait_for_answer 33 35 "$WORK_DIR/before.png"
    xdotool key Right
    wait_for_screen "$name: the cursor moved on to e5 by a key pressed after the answer" \
        cursor_on 36 35
    mapfile -t d < <(square_differences "$SHOT")
    shown() { ((d[$1] >= PIECE_MIN)); }
    empty() { ((d[$1] <= EMPTY_MAX)); }
    empty 33 && shown 35 || fail "$name: e2-e4 is not on the board (screenshot kept as $SHOT)"
    shown 25 && empty 27 || fail "$name: d2-d4 was played"
    shown 48 && empty 42 || fail "$name: Nf3 was played"
    moved=$(black_ranks_emptied "$SHOT")
    ((moved == 1)) || fail "$name: $moved black pieces left their squares"
    kill -0 "$GAME_PID" || fail "$name: the game ended"
    echo "$name: dropped (pressed $made ms after e2-e4 began)"
    # The cursor back on e2, over a piece the start position's wait sees.
    xdotool key --delay 20 Left Left Left
    menu_command_yes "$main" g r
done
echo "PASS: keys pressed while the computer answers are dropped, and the next key acts at once"
