#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The game in a Wayland session (sway, no DISPLAY, input through the compositor): it starts; a
# menu opened from the keyboard while a pawn is held puts the pawn back; the About box opened
# from its menu with the mouse closes with a click on OK; a pawn dragged e2-e4 is answered by
# the computer; a second start brings the first forward with
# the activation token it passes on (sway told to focus a window so activated) and ends with 0,
# showing no window; closing the window from the compositor ends the game with 0; and a session
# whose compositor is gone gets one line on stderr and status 1.
set -euo pipefail
source "$(dirname "$0")/lib/session.bash"
source "$(dirname "$0")/lib/wayland.bash"
source "$(dirname "$0")/lib/states.bash"
in_xvfb "$@"

start_sway 1024x768 1 "focus_on_window_activation focus"
UI=wayland
wl_start_game
first=$GAME_PID
MAIN=$(wl_wait_for_main_window "$first")
intro=$(wl_wait_for_dialog "$first" "$MAIN")
ui_keys "$intro" Return
wl_wait_until_gone "$first" "$intro"
ui_locate_client "$MAIN"
wait_for_start_position

# The squares of the client area that differ between screenshots $1 and $2, one a line.
changed_squares() {
    ui_locate_client "$MAIN"
    squares_apart "$1" "$2"
}

# Whether no square differs between screenshot $1 and the screen now.
no_square_changed() {
    local changed
    changed=$(changed_squares "$1" "$SHOT" | tr '\n' ' ')
    SEEN="the squares ${changed:-none} changed"
    [ -z "$changed" ]
}

# Waits until the menu opened with Alt+$1 is drawn over the window, and closes it again: once it
# is drawn, the game has handled everything sent before.
wl_handled_so_far() {
    ui_shoot "$WORK_DIR/menu-closed.png"
    wl_input "key alt+$1"
    wait_for_screen "the menu of Alt+$1 drawn" region_changed "$WORK_DIR/menu-closed.png" \
        "$(ui_region "$MAIN")"
    wl_input "key Escape" "key Escape"
    wait_for_still "$(ui_region "$MAIN")"
}

wl_shoot "$WORK_DIR/start.png"

# A menu opened mid-drag takes the mouse: the pawn goes home, nothing is lit. (The game handles
# input in the order it was made: the menu opens on the held pawn.)
read -r px py <<<"$(state_square 33 "$MAIN")"
read -r tx ty <<<"$(state_square 35 "$MAIN")"
wl_input "move $px $py" down "move $((px + 40)) $py" "move $tx $ty"
wl_handled_so_far g
wl_input up
wl_handled_so_far g
wl_input "move $WL_REST_X $WL_REST_Y"
wait_for_screen "the board as at the start after a menu opened mid-drag" no_square_changed \
    "$WORK_DIR/start.png"

# The About box from its menu with the mouse, and closed with a click on its OK button.
read -r x y w h <<<"$(wl_window_geometry "$first" "$MAIN")"
ui_shoot "$WORK_DIR/menu-closed.png"
wl_input "move $((x + 768)) $((y + 9))" down up
wait_for_screen "the About menu drawn" region_changed "$WORK_DIR/menu-closed.png" "$(ui_region "$MAIN")"
wl_input "move $((x + 768)) $((y + 19 + 12))" down up
about=$(wl_wait_for_dialog "$first" "$MAIN")
[ "$(wl_windows "$first" | awk -v id="$about" '$1 == id { print $7 }')" = About ] ||
    fail "the menu opened no About box: $(wl_windows "$first")"
wait_for_still "$(ui_region "$about")"
read -r x y w h <<<"$(wl_window_geometry "$first" "$about")"
wl_input "move $((x + w / 2)) $((y + h - 30))" down up "move $WL_REST_X $WL_REST_Y"
wl_wait_until_gone "$first" "$about"
wait_for_screen "the board as at the start after the About box" no_square_changed "$WORK_DIR/start.png"

state_drag 33 35
wait_for_answer 33 35 "$WORK_DIR/start.png"
mapfile -t changed < <(changed_squares "$WORK_DIR/start.png" "$SHOT")
# White's pawn left 33 for 35; Black's piece left a square of its two columns for another.
((${#changed[@]} == 4)) || fail "after e2-e4 the squares ${changed[*]} changed, not four"
[[ " ${changed[*]} " == *" 33 "* && " ${changed[*]} " == *" 35 "* ]] || fail "White's pawn did not move: ${changed[*]}"
black_from=0
for s in "${changed[@]}"; do ((s % 8 >= 6)) && black_from=$((black_from + 1)); done
((black_from == 1)) || fail "no answer from Black: squares ${changed[*]} changed"

# Another workspace takes the screen and the keyboard; a second start brings the game back.
as_wl_user swaymsg -q workspace 2
keyboard_gone() {
    SEEN="the game's window focused"
    ! wl_focused "$first" "$MAIN"
}
wait_until "the game to lose the keyboard on another workspace" keyboard_gone
wl_start_game
second=$GAME_PID
second_log=$GAME_LOG
expect_quiet_exit "$second" wl_windows
[ ! -s "$second_log" ] || fail "the second copy said: $(cat "$second_log")"
wait_until "the first copy to come forward" wl_focused "$first" "$MAIN"

# Closed by the compositor (as its close button or a key binding would): no question, status 0.
as_wl_user swaymsg -q "[con_id=$MAIN] kill"
wait_for_exit "$first"
((EXIT_CODE == 0)) || fail "the game exited with $EXIT_CODE when the compositor closed it"

# A Wayland session whose compositor has gone: one line, status 1.
set +e
as_wl_user env WAYLAND_DISPLAY=wayland-gone bash -c 'cd "$(dirname "$0")" && exec "$0"' "$WL_EXE" \
    >"$WORK_DIR/gone.out" 2>"$WORK_DIR/gone.err"
code=$?
set -e
((code == 1)) || fail "with the compositor gone the game exited with $code"
[ "$(cat "$WORK_DIR/gone.err")" = 'talvenor: cannot open display "wayland-gone"' ] ||
    fail "with the compositor gone the game said: $(cat "$WORK_DIR/gone.err")"
echo "PASS: started without DISPLAY, a menu mid-drag put the pawn back, About by mouse, e2-e4 answered, the second start brought the game forward, closed by the compositor, compositor gone told in one line"
