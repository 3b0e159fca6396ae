#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real window at start: the start-up screen goes with Return, then each of the 64 squares on
# screen is either its plain tile (the four middle columns) or carries a piece (the outer four).
set -euo pipefail
source "$(dirname "$0")/lib/session.bash"
in_xvfb "$@"

extract_plain_tiles
start_past_intro
main=$MAIN
sleep 0.5
import -window root "$WORK_DIR/screen.png"

locate_client "$main"

# A square differs from a plain tile in this many pixels at most when it is empty, and in at
# least the second number (from the better matching tile) when a piece stands on it.
empty_max=20
piece_min=150
errors=0
for ((row = 0; row < 8; row++)); do
    line=""
    for ((col = 0; col < 8; col++)); do
        best=$(tile_difference $((col + 8 * row)) "$WORK_DIR/screen.png")
        line+=$(printf '%6d' "$best")
        if ((col <= 1 || col >= 6)); then
            ((best >= piece_min)) || { echo "square $((col + 8 * row)) shows no piece ($best)"; errors=$((errors + 1)); }
        else
            ((best <= empty_max)) || { echo "square $((col + 8 * row)) is not a plain tile ($best)"; errors=$((errors + 1)); }
        fi
    done
    echo "row $row: $line"
done
((errors == 0)) || fail "$errors squares wrong (screenshot kept as $WORK_DIR/screen.png)"
kill -0 "$GAME_PID" || fail "the game ended"
echo "PASS: 32 start squares show pieces, 32 plain tiles"
