#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The game under a window manager (openbox): the start-up screen centred on the main window
# wherever it was put, dialogs that belong to it and cannot take it away when minimized, a menu
# bar that opens every menu while the pointer moves along it past the grayed "&Check", and a held
# piece that goes home when a menu opens in the middle of its drag.
set -euo pipefail
source "$(dirname "$0")/lib/session.bash"
in_xvfb "$@"

start_window_manager
extract_plain_tiles
start_game
main=$(wait_for_main_window "$GAME_PID")
intro=$(wait_for_dialog "$GAME_PID" "$main")
sleep 0.5

# Centre of window $1 as "x y", from its outer geometry.
window_centre() {
    local x y w h
    read -r x y w h <<<"$(window_geometry "$1")"
    echo "$((x + w / 2)) $((y + h / 2))"
}
locate_client "$main"
read -r ix iy <<<"$(window_centre "$intro")"
mx=$((CLIENT_X + 794 / 2))
((ix >= mx - 4 && ix <= mx + 4)) || fail "start-up screen centred at x $ix, the main window at $mx"
((iy > CLIENT_Y && iy < CLIENT_Y + 548)) || fail "start-up screen centred at y $iy, off the main window"
keys_to "$intro" Return
wait_until_gone "$intro"

# The main window has a fixed size: nothing offers to maximize it.
xprop -id "$main" _NET_WM_ALLOWED_ACTIONS | grep -q MAXIMIZE && fail "the main window can be maximized"

# The About box belongs to the main window, asks for no minimize or maximize button, and a
# minimize the window manager does anyway leaves nothing hidden.
keys_to "$main" alt+a
sleep 0.3
xdotool key Return
about=$(wait_for_dialog "$GAME_PID" "$main")
xprop -id "$about" WM_TRANSIENT_FOR | grep -q "window id" || fail "the About box belongs to no window"
read -r _ functions _ < <(xprop -id "$about" _MOTIF_WM_HINTS | sed 's/.*= //; s/,//g')
(((functions & 0x18) == 0)) || fail "the About box asks for minimize or maximize ($functions)"
xdotool windowminimize "$about"
sleep 1
for w in "$main" "$about"; do
    xprop -id "$w" WM_STATE | grep -q 'state: Normal' || fail "window $w stays minimized"
done
keys_to "$about" Return
wait_until_gone "$about"

# Open "&Game" with a click, then move along the bar: the menus after "&Check" still open.
menu_y=$((CLIENT_Y - 10))
xdotool mousemove $((CLIENT_X + 20)) "$menu_y" click 1
sleep 0.4
for x in 80 140 200 250 400 760; do
    xdotool mousemove $((CLIENT_X + x)) "$menu_y"
    sleep 0.3
done
popup=$(other_windows "$GAME_PID" "$main" | head -n1)
[ -n "$popup" ] || fail "no menu open at the right end of the bar"
read -r px _ <<<"$(window_centre "$popup")"
((px > CLIENT_X + 600)) || fail "the open menu is at x $px, not the right-hand \"&About\""
xdotool key Escape
sleep 0.3

# Hold the pawn of square 1, open the "&Game" menu with the keyboard, close it, let go: the
# pawn is back on its square with every square plain again, and can then be moved.
read -r fx fy <<<"$(square_centre 1)"
xdotool mousemove "$fx" "$fy"
sleep 0.2
xdotool mousedown 1
sleep 0.2
xdotool mousemove $((fx + 60)) "$fy"
sleep 0.3
xdotool key alt+g
sleep 0.4
xdotool key Escape
sleep 0.3
xdotool mousemove $((fx + 100)) $((fy + 30))
sleep 0.2
xdotool mouseup 1
sleep 0.3
xdotool mousemove 1000 750
sleep 0.3
import -window root "$WORK_DIR/cancelled.png"
errors=0
for square in 1 2 3 9 10 11; do
    d=$(tile_difference "$square" "$WORK_DIR/cancelled.png")
    if ((square == 1 || square == 9)); then
        ((d >= 150)) || { echo "square $square shows no pawn ($d)"; errors=$((errors + 1)); }
    else
        ((d <= 20)) || { echo "square $square is not a plain tile ($d)"; errors=$((errors + 1)); }
    fi
done
((errors == 0)) || fail "$errors squares wrong after the cancelled drag (see $WORK_DIR/cancelled.png)"

drag_square 1 3
import -window root "$WORK_DIR/moved.png"
(($(tile_difference 1 "$WORK_DIR/moved.png") <= 20)) || fail "the pawn did not leave square 1"
(($(tile_difference 3 "$WORK_DIR/moved.png") >= 150)) || fail "the pawn did not reach square 3"

# Minimized, the first copy comes back un-minimized and in front when the game is started again.
first=$GAME_PID
xdotool windowminimize "$main"
sleep 0.5
xprop -id "$main" WM_STATE | grep -q 'state: Iconic' || fail "the main window did not minimize"
start_game
wait_for_exit "$GAME_PID" 10
((EXIT_CODE == 0)) || fail "the second copy exited with $EXIT_CODE"
deadline=$((SECONDS + 3))
until xprop -id "$main" WM_STATE | grep -q 'state: Normal' && [ "$(xdotool getactivewindow 2>/dev/null)" = "$main" ]; do
    ((SECONDS < deadline)) || fail "the first window did not come back in front"
    sleep 0.1
done
kill -0 "$first" || fail "the game ended"
echo "PASS: dialogs centred and kept, every menu reachable, a drag cancelled by a menu, raised from minimized"
