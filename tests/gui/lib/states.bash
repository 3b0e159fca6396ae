# SPDX-License-Identifier: GPL-3.0-or-later
# One game played through the states a player sees, each window's pixels kept as a PNG file, on
# X11 (xdotool, import) or Wayland (our RFB client through wayvnc, grim) alike, so that the
# two can be compared pixel for pixel. Sourced after session.bash and wayland.bash.

# The window system the ui_ functions drive: x11 or wayland.
UI=x11

ui_start_game() { if [ "$UI" = x11 ]; then start_game "$@"; else wl_start_game "$@"; fi; }
ui_main_window() { if [ "$UI" = x11 ]; then wait_for_main_window "$@"; else wl_wait_for_main_window "$@"; fi; }
ui_wait_for_dialog() { if [ "$UI" = x11 ]; then wait_for_dialog "$@"; else wl_wait_for_dialog "$@"; fi; }

# Waits until window $1 of the game is gone.
ui_wait_until_gone() { if [ "$UI" = x11 ]; then wait_until_gone "$1"; else wl_wait_until_gone "$GAME_PID" "$1"; fi; }

# "x y width height" of the game's window $1 on the screen, without any decoration.
ui_geometry() { if [ "$UI" = x11 ]; then window_geometry "$1"; else wl_window_geometry "$GAME_PID" "$1"; fi; }

# Types the keys $2... into window $1 (on Wayland the window the compositor gave the keyboard).
ui_keys() {
    local wid=$1
    shift
    if [ "$UI" = x11 ]; then
        keys_to "$wid" "$@"
    else
        local key
        for key in "$@"; do wl_input "key $key" "sleep 120"; done
    fi
}

# The pointer to screen point $1 $2; the left button down, up.
ui_move() { if [ "$UI" = x11 ]; then xdotool mousemove "$1" "$2"; else wl_input "move $1 $2"; fi; }
ui_down() { if [ "$UI" = x11 ]; then xdotool mousedown 1; else wl_input down; fi; }
ui_up() { if [ "$UI" = x11 ]; then xdotool mouseup 1; else wl_input up; fi; }
ui_rest() { if [ "$UI" = x11 ]; then ui_move "$REST_X" "$REST_Y"; else ui_move "$WL_REST_X" "$WL_REST_Y"; fi; }
ui_shoot() { if [ "$UI" = x11 ]; then import -window root "$1"; else wl_shoot "$1"; fi; }

# Keeps window $1's pixels as $STATES/$2.png (the screen read once the pointer rests).
keep_window() {
    local x y w h
    read -r x y w h <<<"$(ui_geometry "$1")"
    ui_shoot "$WORK_DIR/screen.png"
    convert "$WORK_DIR/screen.png" -crop "${w}x${h}+$x+$y" +repage "$STATES/$2.png"
}

# Screen point of the centre of square $1 of main window $2 (its client area is the bottom 548
# rows).
state_square() {
    local x y w h
    read -r x y w h <<<"$(ui_geometry "$2")"
    echo "$((x + 204 + 48 * ($1 % 8) + 24)) $((y + h - 548 + 28 + 48 * ($1 / 8) + 24))"
}

# Drags the piece on square $1 to square $2 of window $MAIN; with $3, keeps the window as state
# $3 while the piece is held over its target.
state_drag() {
    local fx fy tx ty i x y w h
    read -r fx fy <<<"$(state_square "$1" "$MAIN")"
    read -r tx ty <<<"$(state_square "$2" "$MAIN")"
    ui_move "$fx" "$fy"
    sleep 0.2
    ui_down
    sleep 0.2
    for i in 1 2 3 4; do
        ui_move $((fx + (tx - fx) * i / 4)) $((fy + (ty - fy) * i / 4))
        sleep 0.1
    done
    if [ -n "${3:-}" ]; then
        sleep 0.3
        keep_window "$MAIN" "$3"
        # Where the pointer is in the picture: a compositor that draws the cursor into the
        # screen shows the turn cursor there.
        read -r x y w h <<<"$(ui_geometry "$MAIN")"
        echo "$((tx - x)) $((ty - y))" >"$STATES/$3.pointer"
    fi
    ui_up
    sleep 1  # the half-second pause after a completed move
    ui_rest
    sleep 0.3
}

# Opens what menu key $1 and item key $2 of the main window lead to: prints the dialog's id.
state_menu() {
    ui_keys "$MAIN" "alt+$1"
    sleep 0.3
    if [ "$UI" = x11 ]; then xdotool key "$2"; else wl_input "key $2"; fi
    ui_wait_for_dialog "$GAME_PID" "$MAIN"
}

# Keeps dialog $1 as state $2, then closes it with key $3.
state_dialog() {
    sleep 0.4
    keep_window "$1" "$2"
    ui_keys "$1" "$3"
    ui_wait_until_gone "$1"
    sleep 0.4
}

# Plays the states into folder $1 (the game started through the prefix $2...): the start-up
# screen, the start position, a question, a pawn held over its lit targets and dropped, a check
# and its message box, the Hint and About boxes, a capture into the tray, a promotion box and
# the promoted queen, the Custom Pieces box, every piece set, set-up mode.
play_states() {
    local d set
    STATES=$1
    shift
    mkdir -p "$STATES"
    ui_rest
    ui_start_game "$@"
    MAIN=$(ui_main_window "$GAME_PID")
    d=$(ui_wait_for_dialog "$GAME_PID" "$MAIN")
    state_dialog "$d" 01-start-up Return
    keep_window "$MAIN" 02-start-position

    d=$(state_menu g h)
    state_dialog "$d" 03-question alt+y
    # 1. e4 f6 2. Qh5+: a check, told in a message box.
    state_drag 33 35 04-pawn-held
    keep_window "$MAIN" 05-pawn-dropped
    state_drag 46 45
    state_drag 24 60
    d=$(ui_wait_for_dialog "$GAME_PID" "$MAIN")
    state_dialog "$d" 06-check Return
    d=$(state_menu c e)
    state_dialog "$d" 07-hint Escape
    d=$(state_menu a a)
    state_dialog "$d" 08-about Escape
    # 2... g6 3. Qxg6+ hxg6: a capture into the tray.
    state_drag 54 53
    state_drag 60 53
    d=$(ui_wait_for_dialog "$GAME_PID" "$MAIN")
    state_dialog "$d" 09-check-again Return
    keep_window "$MAIN" 10-capture
    state_drag 62 53
    # 4. h4 a6 5. h5 a5 6. hxg6 b6 7. g7 b5 8. gxh8: the promotion box.
    state_drag 57 59
    state_drag 6 5
    state_drag 59 60
    state_drag 5 4
    state_drag 60 53
    state_drag 14 13
    state_drag 53 54
    state_drag 13 12
    state_drag 54 63
    d=$(ui_wait_for_dialog "$GAME_PID" "$MAIN")
    state_dialog "$d" 11-promotion Return
    keep_window "$MAIN" 12-promoted

    d=$(state_menu p u)
    state_dialog "$d" 13-custom-pieces Escape
    for set in a d i m y o c r e t; do
        d=$(state_menu p "$set")
        state_dialog "$d" "14-set-$set-question" alt+y
        keep_window "$MAIN" "15-set-$set"
    done
    d=$(state_menu g s)
    state_dialog "$d" 16-set-up-question alt+y
    keep_window "$MAIN" 17-set-up
    kill -0 "$GAME_PID" 2>/dev/null || fail "the game ended"
}
