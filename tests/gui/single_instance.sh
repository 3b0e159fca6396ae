#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# One game per user: a second start while the first runs exits 0 within seconds without a window
# and hands the keyboard to the first; after the first is killed its stale lock and socket do not
# stop a new start; the game then ends through Game > Exit with exit code 0.
set -euo pipefail
source "$(dirname "$0")/lib/session.bash"
in_xvfb "$@"

start_game
first=$GAME_PID
first_main=$(wait_for_main_window "$first")
intro=$(wait_for_dialog "$first" "$first_main")

expect_raise "$first" "$first_main"

# A copy that dies leaves its lock file and socket behind; the next start must not be stopped.
kill -9 "$first"
wait "$first" 2>/dev/null || true
start_game
third=$GAME_PID
third_main=$(wait_for_main_window "$third")
intro=$(wait_for_dialog "$third" "$third_main")
keys_to "$intro" Return
wait_until_gone "$intro"

# Game > Exit, and Yes to the question.
open_menu "$third_main" g
choose_item x
question=$(wait_for_dialog "$third" "$third_main")
keys_to "$question" Return
wait_for_exit "$third"
((EXIT_CODE == 0)) || fail "the game exited with $EXIT_CODE after Exit"
echo "PASS: second copy exited 0 without a window; stale lock reclaimed; Exit ends with 0"
