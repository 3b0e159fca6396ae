#!/usr/bin/env bash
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

# Take the keyboard away from the first copy so that its coming forward can be seen.
root=$(xwininfo -root | awk '/Window id:/ {print $4}')
xdotool windowfocus --sync "$root"

start_game
second=$GAME_PID
deadline=$((SECONDS + 5))
while kill -0 "$second" 2>/dev/null; do
    ((SECONDS < deadline)) || fail "the second copy still runs after 5 s"
    [ -z "$(xdotool search --onlyvisible --pid "$second" 2>/dev/null)" ] || fail "the second copy shows a window"
    sleep 0.02
done
wait_for_exit "$second"
((EXIT_CODE == 0)) || fail "the second copy exited with $EXIT_CODE"
kill -0 "$first" 2>/dev/null || fail "the first copy ended"
deadline=$((SECONDS + 3))
until focus=$(xdotool getwindowfocus) && { [ "$focus" = "$intro" ] || [ "$focus" = "$first_main" ]; }; do
    ((SECONDS < deadline)) || fail "the first copy did not come forward (focus on $focus)"
    sleep 0.1
done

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
keys_to "$third_main" alt+g x
question=$(wait_for_dialog "$third" "$third_main")
keys_to "$question" Return
wait_for_exit "$third" 10
((EXIT_CODE == 0)) || fail "the game exited with $EXIT_CODE after Exit"
echo "PASS: second copy exited 0 without a window; stale lock reclaimed; Exit ends with 0"
