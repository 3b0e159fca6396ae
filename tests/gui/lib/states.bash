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
        for key in "$@"; do wl_input "key $key"; done
    fi
}

# The pointer to screen point $1 $2; the left button down, up.
ui_move() { if [ "$UI" = x11 ]; then xdotool mousemove "$1" "$2"; else wl_input "move $1 $2"; fi; }
ui_down() { if [ "$UI" = x11 ]; then xdotool mousedown 1; else wl_input down; fi; }
ui_up() { if [ "$UI" = x11 ]; then xdotool mouseup 1; else wl_input up; fi; }
ui_rest() { if [ "$UI" = x11 ]; then ui_move "$REST_X" "$REST_Y"; else ui_move "$WL_REST_X" "$WL_REST_Y"; fi; }
ui_shoot() { shoot "$1"; }

# Sets CLIENT_X and CLIENT_Y to the screen corner of main window $1's client area (its bottom
# 548 rows), for the board's waits of session.bash, which find it again at every try.
ui_locate_client() {
    local x y w h
    read -r x y w h <<<"$(ui_geometry "$1")"
    CLIENT_X=$x
    CLIENT_Y=$((y + h - 548))
    BOARD_WINDOW=$1
}

# The geometry "WxH+X+Y" of window $1 on the screen.
ui_region() {
    local x y w h
    read -r x y w h <<<"$(ui_geometry "$1")"
    echo "${w}x$h+$x+$y"
}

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

# Drags the piece on square $1 to square $2 of window $MAIN and waits until the board shows it
# there, $1 empty; with $3, keeps the window as state $3 while the piece is held over its target
# (once the picture holds still). With $4 "box", the drop opens a box, which the caller awaits.
state_drag() {
    local fx fy tx ty i x y w h
    read -r fx fy <<<"$(state_square "$1" "$MAIN")"
    read -r tx ty <<<"$(state_square "$2" "$MAIN")"
    ui_move "$fx" "$fy"
    ui_down
    for i in 1 2 3 4; do
        ui_move $((fx + (tx - fx) * i / 4)) $((fy + (ty - fy) * i / 4))
    done
    if [ -n "${3:-}" ]; then
        wait_for_still "$(ui_region "$MAIN")"
        keep_window "$MAIN" "$3"
        # Where the pointer is in the picture: a compositor that draws the cursor into the
        # screen shows the turn cursor there.
        read -r x y w h <<<"$(ui_geometry "$MAIN")"
        echo "$((tx - x)) $((ty - y))" >"$STATES/$3.pointer"
    fi
    ui_up
    [ "${4:-}" = box ] && return
    ui_locate_client "$MAIN"
    wait_for_board "the move $1-$2 on the board" "$1" "$2"
    ui_rest
}

# Opens what menu key $1 and item key $2 of the main window lead to: prints the dialog's id.
state_menu() {
    if [ "$UI" = x11 ]; then
        open_menu "$MAIN" "$1" >&2
        choose_item "$2" >&2
    else
        # sway's tree holds no popups: the menu is seen drawn over the window.
        ui_shoot "$WORK_DIR/menu-closed.png"
        wl_input "key alt+$1"
        wait_for_screen "the menu of Alt+$1 drawn" region_changed "$WORK_DIR/menu-closed.png" \
            "$(ui_region "$MAIN")" >&2
        wl_input "key $2"
    fi
    ui_wait_for_dialog "$GAME_PID" "$MAIN"
}

# Whether region $2 of $SHOT differs from that of screenshot $1.
region_changed() {
    local d
    d=$(compare -metric AE -extract "$2" "$1" "$SHOT" null: 2>&1 || true)
    SEEN="region $2 differing in ${d%% *} pixels"
    [ "${d%% *}" != 0 ]
}

# Whether the part of the main window that dialog picture $1 covered at region $2 no longer
# shows it.
dialog_gone_from() {
    local d
    convert "$SHOT" -crop "$2" +repage "$WORK_DIR/under-dialog.png"
    d=$(compare -metric AE "$1" "$WORK_DIR/under-dialog.png" null: 2>&1 || true)
    SEEN="the dialog's picture still there (${d%% *} pixels differ)"
    [ "${d%% *}" != 0 ]
}

# Keeps dialog $1 as state $2 once it holds still, closes it with key $3, and waits until the
# main window no longer shows it and holds still; with $4, also until the main window differs
# from picture $4 (what the dialog's answer changes).
state_dialog() {
    local region
    region=$(ui_region "$1")
    wait_for_still "$region"
    keep_window "$1" "$2"
    ui_keys "$1" "$3"
    ui_wait_until_gone "$1"
    wait_for_screen "the main window without dialog $2" dialog_gone_from "$STATES/$2.png" "$region"
    [ -z "${4:-}" ] || wait_for_screen "the main window changed by $2" picture_changed "$4"
    wait_for_still "$(ui_region "$MAIN")"
}

# Whether the main window in $SHOT differs from picture $1 of it.
picture_changed() {
    local d
    convert "$SHOT" -crop "$(ui_region "$MAIN")" +repage "$WORK_DIR/main-now.png"
    d=$(compare -metric AE "$1" "$WORK_DIR/main-now.png" null: 2>&1 || true)
    SEEN="the main window as in $1"
    [ "${d%% *}" != 0 ]
}

# Plays the states into folder $1 (the game started through the prefix $2...): the start-up
# screen, the start position, a question, a pawn held over its lit targets and dropped, a check
# and its message box, the Hint and About boxes, a capture into the tray, a promotion box and
# the promoted queen, the Custom Pieces box, every piece set, set-up mode.
play_states() {
    local d set last
    STATES=$1
    shift
    mkdir -p "$STATES"
    ui_rest
    ui_start_game "$@"
    MAIN=$(ui_main_window "$GAME_PID")
    d=$(ui_wait_for_dialog "$GAME_PID" "$MAIN")
    state_dialog "$d" 01-start-up Return
    ui_locate_client "$MAIN"
    wait_for_start_position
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
    state_drag 54 63 "" box
    d=$(ui_wait_for_dialog "$GAME_PID" "$MAIN")
    ui_rest
    state_dialog "$d" 11-promotion Return
    keep_window "$MAIN" 12-promoted

    d=$(state_menu p u)
    state_dialog "$d" 13-custom-pieces Escape
    last=$STATES/12-promoted.png
    for set in a d i m y o c r e t; do
        d=$(state_menu p "$set")
        state_dialog "$d" "14-set-$set-question" alt+y "$last"
        keep_window "$MAIN" "15-set-$set"
        last=$STATES/15-set-$set.png
    done
    d=$(state_menu g s)
    state_dialog "$d" 16-set-up-question alt+y "$last"
    keep_window "$MAIN" 17-set-up
    kill -0 "$GAME_PID" 2>/dev/null || fail "the game ended"
}
