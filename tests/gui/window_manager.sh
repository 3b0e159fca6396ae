#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The game under a window manager (openbox): the start-up screen centred on the main window
# wherever it was put, windows whose hints offer the window manager only what they do (a fixed
# size, modal dialogs of the main window), a box that minimizes the program as a whole, a menu
# bar that opens every menu while the pointer moves along it past the grayed "&Check", and a held
# piece that goes home when a menu opens in the middle of its drag.
set -euo pipefail
source "$(dirname "$0")/lib/session.bash"
in_xvfb "$@"

start_window_manager
start_game
main=$(wait_for_main_window "$GAME_PID")
intro=$(wait_for_dialog "$GAME_PID" "$main")

# Centre of window $1 as "x y", from its outer geometry.
window_centre() {
    local x y w h
    read -r x y w h <<<"$(window_geometry "$1")"
    echo "$((x + w / 2)) $((y + h / 2))"
}
# Whether the start-up screen is centred on the main window's client area (the window manager
# places both once they are mapped).
intro_centred() {
    local ix iy mx
    locate_client "$main"
    read -r ix iy <<<"$(window_centre "$intro")"
    mx=$((CLIENT_X + 794 / 2))
    SEEN="the start-up screen centred at $ix, $iy, the client area at $mx from y $CLIENT_Y"
    ((ix >= mx - 4 && ix <= mx + 4 && iy > CLIENT_Y && iy < CLIENT_Y + 548))
}
wait_until "the start-up screen centred on the main window" intro_centred
keys_to "$intro" Return
wait_until_gone "$intro"
wait_for_start_position

# What openbox allows window $1 ($2 names it): neither a resize nor a maximize, for its size is
# fixed (equal least and greatest sizes in its hints).
expect_fixed() {
    local actions hints
    actions=$(xprop -id "$1" _NET_WM_ALLOWED_ACTIONS)
    grep -q -E 'RESIZE|MAXIMIZE' <<<"$actions" && fail "$2 can be resized or maximized: $actions"
    hints=$(xprop -id "$1" WM_NORMAL_HINTS)
    [ "$(grep 'minimum size' <<<"$hints" | sed 's/.*: //')" = "$(grep 'maximum size' <<<"$hints" | sed 's/.*: //')" ] ||
        fail "$2 has no fixed size: $hints"
}
# Box $1 ($2) is a fixed, modal dialog of the main window asking for no minimize or maximize.
expect_box_hints() {
    local functions
    expect_fixed "$1" "$2"
    xprop -id "$1" _NET_WM_WINDOW_TYPE | grep -q '= _NET_WM_WINDOW_TYPE_DIALOG' || fail "$2 is no dialog"
    xprop -id "$1" WM_TRANSIENT_FOR | grep -q "window id" || fail "$2 belongs to no window"
    xprop -id "$1" _NET_WM_STATE | grep -q _NET_WM_STATE_MODAL || fail "$2 is not modal"
    read -r _ functions _ < <(xprop -id "$1" _MOTIF_WM_HINTS | sed 's/.*= //; s/,//g')
    (((functions & 0x18) == 0)) || fail "$2 asks for minimize or maximize ($functions)"
}
# Holds when window $1's WM_STATE is $2 (Normal or Iconic).
state_is() {
    SEEN=$(xprop -id "$1" WM_STATE | grep 'window state')
    grep -q "state: $2" <<<"$SEEN"
}

expect_fixed "$main" "the main window"

# The Restart question and the About box: fixed modal dialogs of the main window. The minimize
# button openbox gives a box anyway minimizes the program as a whole, and the main window brought
# back (as a task bar does) brings the box back in front of it.
keys_to "$main" ctrl+n
question=$(wait_for_dialog "$GAME_PID" "$main")
expect_box_hints "$question" "the Restart question"
keys_to "$question" Escape
wait_until_gone "$question"
open_menu "$main" a
choose_item Return
about=$(wait_for_dialog "$GAME_PID" "$main")
expect_box_hints "$about" "the About box"
xdotool windowminimize "$about"
wait_until -t 5 "the About box minimized" state_is "$about" Iconic
wait_until -t 5 "the main window minimized with it" state_is "$main" Iconic
xdotool windowactivate "$main"
wait_until -t 5 "the main window shown again" state_is "$main" Normal
wait_until -t 5 "the About box shown again with it" state_is "$about" Normal
keys_to "$about" Return
wait_until_gone "$about"

# The popup of the menu bar open now, if any.
open_popup() {
    other_windows "$GAME_PID" "$main" | head -n1
}
# Whether the popup open now is another than $1 (none counts).
popup_changed() {
    local now
    now=$(open_popup)
    SEEN="popup ${now:-none} open"
    [ "$now" != "$1" ]
}

# Open "&Game" with a click, then move along the bar, each move seen to change the open menu:
# the menus after the grayed "&Check" still open.
menu_y=$((CLIENT_Y - 10))
xdotool mousemove $((CLIENT_X + 20)) "$menu_y" click 1
wait_until "the Game menu open" dialog_shown "$GAME_PID" "$main"
popup=$FOUND
for x in 80 140 200 250; do
    xdotool mousemove $((CLIENT_X + x)) "$menu_y"
    wait_until "the menu under x $x" popup_changed "$popup"
    popup=$(open_popup)
done
right_menu_open() {
    local px
    popup=$(open_popup)
    [ -n "$popup" ] || { SEEN="no menu open"; return 1; }
    read -r px _ <<<"$(window_centre "$popup")"
    SEEN="the open menu at x $px"
    ((px > CLIENT_X + 600))
}
xdotool mousemove $((CLIENT_X + 400)) "$menu_y" mousemove $((CLIENT_X + 760)) "$menu_y"
wait_until "the right-hand \"&About\" menu open" right_menu_open
xdotool key Escape
wait_until_gone "$popup"

# Hold the pawn of square 1, open the "&Game" menu with the keyboard, close it, let go: once the
# game has handled all of it the pawn is back on its square with every square plain again, and
# can then be moved. (The game handles input in the order it was made: the menu opens on a held
# pawn.)
read -r fx fy <<<"$(square_centre 1)"
xdotool mousemove "$fx" "$fy" mousedown 1 mousemove $((fx + 60)) "$fy"
open_menu "$main" g
xdotool key Escape
wait_until_gone "$MENU_POPUP"
xdotool mousemove $((fx + 100)) $((fy + 30)) mouseup 1
handled_so_far "$main"
rest_pointer
wait_for_board "the pawn back on a2, every square plain" "2 3 10 11" "1 9"

shoot "$WORK_DIR/before.png"
drag_move 1 3
wait_for_answer 1 3 "$WORK_DIR/before.png"

# Minimized, the first copy comes back un-minimized and in front when the game is started again.
first=$GAME_PID
xdotool windowminimize "$main"
iconic() {
    SEEN=$(xprop -id "$main" WM_STATE | grep 'state:')
    [[ $SEEN == *Iconic* ]]
}
wait_until "the main window minimized" iconic
start_game
wait_for_exit "$GAME_PID"
((EXIT_CODE == 0)) || fail "the second copy exited with $EXIT_CODE"
in_front() {
    SEEN="$(xprop -id "$main" WM_STATE | grep 'state:'), active window $(xdotool getactivewindow 2>/dev/null)"
    xprop -id "$main" WM_STATE | grep -q 'state: Normal' && [ "$(xdotool getactivewindow 2>/dev/null)" = "$main" ]
}
wait_until "the first window back in front" in_front
kill -0 "$first" || fail "the game ended"
echo "PASS: dialogs centred, fixed and minimized with the game, every menu reachable, a drag cancelled by a menu, raised from minimized"
