#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Human vs Human with the keyboard alone, under a window manager: White with the cursor, Black by
# typed moves, through an en passant capture, a promotion chosen in the "Queening" box by its
# letter (a knight), and both sides castling; every move refereed by the soak's referee from the
# board read off the screen (lib/keyboard_game.py).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib/session.bash"
source "$here/lib/a11y.bash"
in_dbus_session "$@"
in_xvfb "$@"

start_a11y_game wm
menu_command_yes "$MAIN" g h
xdotool windowfocus --sync "$MAIN"
# 1. e4 a6 2. e5 d5 3. exd6 e.p. e6 4. dxc7 Nf6 5. cxb8=N Rxb8 6. Nf3 Bd6 7. Be2 O-O 8. O-O
moves="e2e4 a7a6:a6 e4e5 d7d5:d5 e5d6 e7e6:e6 d6c7 g8f6:Nf6 c7b8n a8b8:Rxb8 g1f3 f8d6:Bd6
f1e2 e8g8:O-O e1g1"
"$A11Y_PYTHON" "$here/lib/keyboard_game.py" hvh "$GAME_PID" "$CLIENT_X" "$CLIENT_Y" "$WORK_DIR" \
    "$WORK_DIR" "$moves" | tee "$WORK_DIR/moves.txt" || fail "the keyboard game failed"
# The position the moves leave, read off the screen.
want='1rbq1rk1/1p3ppp/p2bpn2/8/8/5N2/PPPPBPPP/RNBQ1RK1'
# The king's pick lit f1 and g1 alone, the castling among them.
grep -q "^15\. e1g1 (cursor, lit f1 g1) -> $want \[\]$" "$WORK_DIR/moves.txt" ||
    fail "the game did not end as $want: $(grep '^15\.' "$WORK_DIR/moves.txt")"
kill -0 "$GAME_PID" || fail "the game ended"
echo "PASS: en passant, a knight chosen in the Queening box and both castlings with the keyboard alone"
