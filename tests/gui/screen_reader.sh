#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The game as a screen reader reads it, over AT-SPI: on a session bus and accessibility bus of
# the test's own, the bus told a screen reader runs (IsEnabled) before the game starts, the board
# is read as a table of cells named as the screen shows them, the focus follows the keyboard
# cursor, and the moves of both sides are announced (lib/screen_reader_check.py).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib/session.bash"
source "$here/lib/a11y.bash"
in_dbus_session "$@"
in_xvfb "$@"

start_a11y_game
"$A11Y_PYTHON" "$here/lib/screen_reader_check.py" "$GAME_PID" "$CLIENT_X" "$CLIENT_Y" \
    "$WORK_DIR" "$WORK_DIR" || fail "the screen reader's view is wrong"
kill -0 "$GAME_PID" || fail "the game ended"
