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
sleep 0.5

# The squares of the client area that differ between screenshots $1 and $2, one a line.
changed_squares() {
    local x y w h s
    read -r x y w h <<<"$(wl_window_geometry "$first" "$MAIN")"
    y=$((y + h - 548))
    for ((s = 0; s < 64; s++)); do
        local geometry="48x48+$((x + 204 + 48 * (s % 8)))+$((y + 28 + 48 * (s / 8)))"
        convert "$1" -crop "$geometry" +repage "$WORK_DIR/a.png"
        convert "$2" -crop "$geometry" +repage "$WORK_DIR/b.png"
        [ "$(compare -metric AE "$WORK_DIR/a.png" "$WORK_DIR/b.png" null: 2>&1 || true)" = 0 ] || echo "$s"
    done
}

wl_shoot "$WORK_DIR/start.png"

# A menu opened mid-drag takes the mouse: the pawn goes home, nothing is lit.
read -r px py <<<"$(state_square 33 "$MAIN")"
read -r tx ty <<<"$(state_square 35 "$MAIN")"
wl_input "move $px $py" "sleep 200" down "sleep 200" "move $((px + 40)) $py" "sleep 100" \
    "move $tx $ty" "sleep 300" "key alt+g" "sleep 400" "key Escape" "sleep 200" "key Escape" \
    "sleep 200" up "sleep 300" "move $WL_REST_X $WL_REST_Y" "sleep 300"
wl_shoot "$WORK_DIR/cancelled.png"
mapfile -t changed < <(changed_squares "$WORK_DIR/start.png" "$WORK_DIR/cancelled.png")
((${#changed[@]} == 0)) || fail "after a menu opened mid-drag the squares ${changed[*]} changed"

# The About box from its menu with the mouse, and closed with a click on its OK button.
read -r x y w h <<<"$(wl_window_geometry "$first" "$MAIN")"
wl_input "move $((x + 768)) $((y + 9))" "sleep 200" down "sleep 50" up "sleep 500" \
    "move $((x + 768)) $((y + 19 + 12))" "sleep 200" down "sleep 50" up
about=$(wl_wait_for_dialog "$first" "$MAIN")
[ "$(wl_windows "$first" | awk -v id="$about" '$1 == id { print $7 }')" = About ] ||
    fail "the menu opened no About box: $(wl_windows "$first")"
sleep 0.5
read -r x y w h <<<"$(wl_window_geometry "$first" "$about")"
wl_input "move $((x + w / 2)) $((y + h - 30))" "sleep 200" down "sleep 50" up "sleep 200" \
    "move $WL_REST_X $WL_REST_Y"
wl_wait_until_gone "$first" "$about"
sleep 0.3

state_drag 33 35
sleep 1
wl_shoot "$WORK_DIR/answered.png"
mapfile -t changed < <(changed_squares "$WORK_DIR/start.png" "$WORK_DIR/answered.png")
# White's pawn left 33 for 35; Black's piece left a square of its two columns for another.
((${#changed[@]} == 4)) || fail "after e2-e4 the squares ${changed[*]} changed, not four"
[[ " ${changed[*]} " == *" 33 "* && " ${changed[*]} " == *" 35 "* ]] || fail "White's pawn did not move: ${changed[*]}"
black_from=0
for s in "${changed[@]}"; do ((s % 8 >= 6)) && black_from=$((black_from + 1)); done
((black_from == 1)) || fail "no answer from Black: squares ${changed[*]} changed"

# Another workspace takes the screen and the keyboard; a second start brings the game back.
as_wl_user swaymsg -q workspace 2
sleep 0.3
! wl_focused "$first" "$MAIN" || fail "the game still has the keyboard on another workspace"
wl_start_game
second=$GAME_PID
second_log=$GAME_LOG
expect_quiet_exit "$second" wl_windows
[ ! -s "$second_log" ] || fail "the second copy said: $(cat "$second_log")"
deadline=$((SECONDS + 3))
until wl_focused "$first" "$MAIN"; do
    ((SECONDS < deadline)) || fail "the first copy did not come forward"
    sleep 0.1
done

# Closed by the compositor (as its close button or a key binding would): no question, status 0.
as_wl_user swaymsg -q "[con_id=$MAIN] kill"
wait_for_exit "$first" 5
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
