#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A window manager (openbox) that starts after the game, as one in a session's autostart may: once
# it has framed the main window, the whole frame, its title bar included, lies on the screen, and
# the window can still be moved by that title bar.
set -euo pipefail
source "$(dirname "$0")/lib/session.bash"
in_xvfb "$@"

# Prints "x y" of the screen corner of the frame around window $1 (the window itself when it
# has none).
frame_corner() {
    local parent
    parent=$(xwininfo -id "$1" -tree | awk '/Parent window id:/ {print $4}')
    if xwininfo -id "$1" -tree | grep -q 'Parent window id:.*(the root window)'; then parent=$1; fi
    xwininfo -id "$parent" | awk '/Absolute upper-left X/ {x = $4} /Absolute upper-left Y/ {y = $4}
        END {print x, y}'
}

start_game
main=$(wait_for_main_window "$GAME_PID")
wait_for_dialog "$GAME_PID" "$main" >/dev/null  # the start-up screen is up: the game has settled
start_window_manager

# Framed, and the frame on the screen.
framed() {
    SEEN=$(xprop -id "$main" _NET_FRAME_EXTENTS)
    grep -q '=' <<<"$SEEN"
}
frame_on_screen() {
    read -r fx fy <<<"$(frame_corner "$main")"
    SEEN="the frame at ($fx, $fy)"
    ((fx >= 0 && fy >= 0))
}
wait_until -t 10 "openbox to frame the main window" framed
wait_until -t 5 "the main window's frame, title bar included, on the screen" frame_on_screen

# The title bar takes a drag: the window follows it.
intro=$(wait_for_dialog "$GAME_PID" "$main")
keys_to "$intro" Return
wait_until_gone "$intro"
read -r x0 y0 _ <<<"$(window_geometry "$main")"
read -r top _ <<<"$(xprop -id "$main" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g' | awk '{print $3}')"
px=$((fx + 300)) py=$((fy + top / 2))
xdotool mousemove "$px" "$py" mousedown 1
# Each try takes the pointer a little further, until the window is seen to follow.
follows() {
    px=$((px + 4)) py=$((py + 3))
    xdotool mousemove "$px" "$py"
    read -r x1 y1 _ <<<"$(window_geometry "$main")"
    SEEN="the window at ($x1, $y1), from ($x0, $y0), the pointer at ($px, $py)"
    ((x1 >= x0 + 20 && y1 >= y0 + 15))
}
wait_until -t 10 -p 0.1 "the window to follow the drag of its title bar" follows
xdotool mouseup 1
kill -0 "$GAME_PID" || fail "the game ended"
echo "PASS: a window manager started after the game framed it on the screen, and its title bar moves it"
