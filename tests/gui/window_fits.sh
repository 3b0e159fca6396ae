#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# High device pixel ratios on X11 and Wayland. On a 1280 x 1024 screen the window at ratio 2
# would run off the screen: it is shown at ratio 1 instead, with a line on stderr saying why,
# whether the ratio is asked for (QT_SCALE_FACTOR=2, X11 and Wayland) or is the output's own
# (sway at scale 2). On an output of scale 2 that has room, every surface pixel is a 2 x 2 block.
# Each time the start position, sampled down to the surface, is the picture at ratio 1, and a
# pawn dragged with the pointer at device pixels goes where it was dragged.
set -euo pipefail
SCREEN_SIZE=1280x1024
source "$(dirname "$0")/lib/session.bash"
source "$(dirname "$0")/lib/wayland.bash"
source "$(dirname "$0")/lib/states.bash"
in_xvfb "$@"

fit_line='does not fit the screen'"'"'s 1280 x 1024; shown at 1'

# name, window system, output size, output scale, QT_SCALE_FACTOR (- for none), the ratio the
# window must be shown at, whether stderr must say it was made to fit; the first row is the
# picture the others are held to.
rows=(
    "x11-unscaled x11 1280x1024 1 - 1 no"
    "x11-factor-2 x11 1280x1024 1 2 1 yes"
    "wayland-factor-2 wayland 1280x1024 1 2 1 yes"
    "wayland-scale-2-small wayland 1280x1024 2 - 1 yes"
    "wayland-scale-2 wayland 2048x1600 2 - 2 no"
)

# The device pixel where the client area of $MAIN starts, "x y" (output scale $1, window ratio
# $2): under the menu bar, MENU_HEIGHT at ratio 1, whose height scales with the ratio. (The window may be a device pixel
# taller than its parts when its device size must be a whole number of surface pixels.)
client_corner() {
    local x y w h
    read -r x y w h <<<"$(ui_geometry "$MAIN")"
    ((w * $1 == 794 * $2)) || fail "$name: the window is $((w * $1)) device pixels wide, not $((794 * $2))"
    echo "$((x * $1)) $((y * $1 + MENU_HEIGHT * $2))"
}

# Device pixels of the client area in screenshot $1 into $2 (output scale $3, window ratio $4).
client_pixels() {
    local x y
    read -r x y <<<"$(client_corner "$3" "$4")"
    convert "$1" -crop "$((794 * $4))x$((548 * $4))+$x+$y" +repage "$2"
}

# Moves the pointer to surface point $1 $2 of the client area (output scale $3, window ratio $4).
client_point() {
    local x y
    read -r x y <<<"$(client_corner "$3" "$4")"
    ui_move $((x + $1 * $4 + $4 / 2)) $((y + $2 * $4 + $4 / 2))
}

# Whether the client area of $SHOT, sampled down to the surface (output scale $1, window ratio
# $2), shows no piece on squares $3 and one on each of $4.
surface_shows() {
    client_pixels "$SHOT" "$WORK_DIR/device.png" "$1" "$2"
    convert "$WORK_DIR/device.png" -sample '794x548!' "$WORK_DIR/surface.png"
    BOARD_WINDOW= CLIENT_X=0 CLIENT_Y=0 SHOT=$WORK_DIR/surface.png board_shows "$3" "$4"
}

reference=
for row in "${rows[@]}"; do
    read -r name UI size scale factor ratio told <<<"$row"
    prefix=(env)
    if [ "$UI" = wayland ]; then
        start_sway "$size" "$scale"
        prefix+=(-u DISPLAY)
    fi
    [ "$factor" = - ] || prefix+=(QT_SCALE_FACTOR="$factor")
    ui_rest
    ui_start_game "${prefix[@]}"
    MAIN=$(ui_main_window "$GAME_PID")
    d=$(ui_wait_for_dialog "$GAME_PID" "$MAIN")
    ui_keys "$d" Return
    ui_wait_until_gone "$d"
    if [ -z "$reference" ]; then
        read -r x y w h <<<"$(ui_geometry "$MAIN")"
        MENU_HEIGHT=$((h - 548))
    fi
    wait_for_screen "$name: the start position" surface_shows "$scale" "$ratio" "$START_EMPTY" "$START_FULL"
    if [ "$told" = yes ]; then
        grep -q "$fit_line" "$GAME_LOG" || fail "$name: nothing said about the fit: $(cat "$GAME_LOG")"
    else
        ! grep -q "does not fit" "$GAME_LOG" || fail "$name: $(cat "$GAME_LOG")"
    fi
    ui_shoot "$WORK_DIR/screen.png"
    client_pixels "$WORK_DIR/screen.png" "$WORK_DIR/$name.png" "$scale" "$ratio"
    convert "$WORK_DIR/$name.png" -sample '794x548!' "$WORK_DIR/$name-down.png"
    if [ -z "$reference" ]; then
        reference=$WORK_DIR/$name-down.png
    else
        d=$(compare -metric AE "$WORK_DIR/$name-down.png" "$reference" null: 2>&1 || true)
        [ "$d" = 0 ] || fail "$name: sampled down, $d pixels differ from the picture at 1"
        convert "$WORK_DIR/$name-down.png" -sample "$((794 * ratio))x$((548 * ratio))!" "$WORK_DIR/blocks.png"
        d=$(compare -metric AE "$WORK_DIR/blocks.png" "$WORK_DIR/$name.png" null: 2>&1 || true)
        [ "$d" = 0 ] || fail "$name: $d device pixels are not their surface pixel's block"
    fi

    # White's king's pawn two squares on, dragged at device pixels.
    client_point 276 244 "$scale" "$ratio"
    ui_down
    for i in 1 2 3 4; do
        client_point $((276 + 24 * i)) 244 "$scale" "$ratio"
    done
    ui_up
    wait_for_screen "$name: the pawn where it was dragged, none at home" surface_shows \
        "$scale" "$ratio" 33 35
    ui_rest

    kill "$GAME_PID"
    wait_for_exit "$GAME_PID"
    if [ "$UI" = wayland ]; then stop_sway; fi
done
echo "PASS: too big at 2 on 1280 x 1024, shown at 1 (X11 and Wayland); 2 x 2 blocks at scale 2; the pawn dragged every time"
