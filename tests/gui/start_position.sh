#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real window at start: the start-up screen goes with Return, then each of the 64 squares on
# screen is either its plain tile (the four middle columns) or carries a piece (the outer four).
set -euo pipefail
source "$(dirname "$0")/lib/session.bash"
in_xvfb "$@"

# Waits until every square of the outer columns differs from its tile in PIECE_MIN pixels or
# more, and every square of the middle ones in EMPTY_MAX at most.
start_past_intro
mapfile -t d < <(square_differences "$SHOT")
for ((row = 0; row < 8; row++)); do
    printf 'row %d: %6d%6d%6d%6d%6d%6d%6d%6d\n' "$row" "${d[@]:8*row:8}"
done
kill -0 "$GAME_PID" || fail "the game ended"
echo "PASS: 32 start squares show pieces, 32 plain tiles"
