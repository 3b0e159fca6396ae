#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A whole game against the computer to checkmate with the keyboard alone, under a window manager:
# no pointer event, White's moves made in turn with the keyboard cursor and typed, the message
# boxes read and closed as a screen reader user does (AT-SPI), and every move refereed by the
# soak's referee (chess.js) from the board read off the screen (lib/keyboard_game.py).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib/session.bash"
source "$here/lib/a11y.bash"
in_dbus_session "$@"
in_xvfb "$@"

start_a11y_game wm
"$A11Y_PYTHON" "$here/lib/keyboard_game.py" hvc "$GAME_PID" "$CLIENT_X" "$CLIENT_Y" "$WORK_DIR" \
    "$WORK_DIR" | tee "$WORK_DIR/moves.txt" || fail "the keyboard game failed"
grep -q '^END: GAME OVER!: The black king is in checkmate!$' "$WORK_DIR/moves.txt" ||
    fail "the game did not end in Black's checkmate: $(tail -n1 "$WORK_DIR/moves.txt")"
kill -0 "$GAME_PID" || fail "the game ended"
echo "PASS: checkmate against the computer with the keyboard alone in $(grep -c '^[0-9]' "$WORK_DIR/moves.txt") moves"
