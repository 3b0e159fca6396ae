#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real window at device pixel ratios 2 and 1.5 (QT_SCALE_FACTOR): a white pawn is dragged
# two squares with the pointer at device coordinates, and the client area is read while the pawn
# is held over its target and after it is dropped there. Sampled down to 794 x 548 it must be the
# very picture the same drag gives at ratio 1, with no colour the picture at 1 lacks (nothing
# blended), and at a whole ratio every surface pixel must be one square block.
set -euo pipefail
SCREEN_SIZE=2000x1400
source "$(dirname "$0")/lib/session.bash"
in_xvfb "$@"

extract_plain_tiles

# name, QT_SCALE_FACTOR; the first row is the picture the others are held to.
rows=(
    "unscaled 1"
    "double 2"
    "one-and-a-half 1.5"
)
pawn=33
target=35

# The first device pixel of logical coordinate $1 at ratio $2 (the device pixels of a logical
# pixel n are those whose position divided by the ratio falls in [n, n + 1)).
device() { awk -v n="$1" -v r="$2" 'BEGIN { d = n * r; i = int(d); if (d - i > 1e-6) i++; print i }'; }

# Client coordinates of the centre of square $1.
square_centre() { echo "$((204 + 48 * ($1 % 8) + 24)) $((28 + 48 * ($1 / 8) + 24))"; }

# Moves the pointer to client point $1 $2 at ratio $3 (after the client's corner is known).
point_at() { xdotool mousemove $((client_x + $(device "$1" "$3"))) $((client_y + $(device "$2" "$3"))); }

# The colours in image $1, one "#RRGGBB" a line.
colours() { convert "$1" -unique-colors -depth 8 txt:- | awk 'NR > 1 { print $3 }' | sort -u; }

# Plays row $1 (ratio $2): the game at that ratio, Human vs Human, the drag; leaves
# $WORK_DIR/$1-held.png and $1-after.png, the client area at device pixels.
play() {
    local name=$1 ratio=$2 intro x y w h width height fx fy tx ty i
    start_game env QT_SCALE_FACTOR="$ratio"
    MAIN=$(wait_for_main_window "$GAME_PID")
    intro=$(wait_for_dialog "$GAME_PID" "$MAIN")
    keys_to "$intro" Return
    wait_until_gone "$intro"
    menu_command_yes "$MAIN" g h "sleep 0.5"

    # The window keeps its fixed size of 794 x 548 logical pixels under the menu bar.
    width=$(device 794 "$ratio")
    height=$(device 548 "$ratio")
    read -r x y w h <<<"$(window_geometry "$MAIN")"
    ((w == width && h > height)) || fail "$name: main window is ${w}x${h}, not $width wide"
    client_x=$x
    client_y=$((y + h - height))

    read -r fx fy <<<"$(square_centre $pawn)"
    read -r tx ty <<<"$(square_centre $target)"
    point_at "$fx" "$fy" "$ratio"
    sleep 0.2
    xdotool mousedown 1
    sleep 0.2
    for i in 1 2 3 4; do
        point_at $((fx + (tx - fx) * i / 4)) $((fy + (ty - fy) * i / 4)) "$ratio"
        sleep 0.1
    done
    sleep 0.4
    import -window root -crop "${width}x${height}+$client_x+$client_y" +repage "$WORK_DIR/$name-held.png"
    xdotool mouseup 1
    sleep 1  # the half-second pause after a completed move
    xdotool mousemove "$REST_X" "$REST_Y"
    sleep 0.3
    import -window root "$WORK_DIR/$name-screen.png"
    convert "$WORK_DIR/$name-screen.png" -crop "${width}x${height}+$client_x+$client_y" +repage \
        "$WORK_DIR/$name-after.png"
    kill "$GAME_PID"
    wait_for_exit "$GAME_PID"
}

reference=
for row in "${rows[@]}"; do
    read -r name ratio <<<"$row"
    play "$name" "$ratio"
    if [ -z "$reference" ]; then
        # The drag moved the pawn at ratio 1: its home square is plain, the target is not.
        reference=$name
        CLIENT_X=$client_x CLIENT_Y=$client_y
        (($(tile_difference $pawn "$WORK_DIR/$name-screen.png") <= 20)) || fail "$name: the pawn is still at home"
        (($(tile_difference $target "$WORK_DIR/$name-screen.png") >= 150)) || fail "$name: no pawn on the target"
        continue
    fi
    for shot in held after; do
        picture=$WORK_DIR/$name-$shot.png
        expected=$WORK_DIR/$reference-$shot.png
        convert "$picture" -sample '794x548!' "$WORK_DIR/down.png"
        d=$(compare -metric AE "$WORK_DIR/down.png" "$expected" null: 2>&1 || true)
        [ "$d" = 0 ] || fail "$name, $shot: sampled down, $d pixels differ from the picture at 1"
        blended=$(comm -23 <(colours "$picture") <(colours "$expected") | wc -l)
        ((blended == 0)) || fail "$name, $shot: $blended colours that the picture at 1 lacks"
        if [ "${ratio%.*}" = "$ratio" ]; then
            read -r w h <<<"$(identify -format '%w %h' "$picture")"
            convert "$WORK_DIR/down.png" -sample "${w}x${h}!" "$WORK_DIR/blocks.png"
            d=$(compare -metric AE "$WORK_DIR/blocks.png" "$picture" null: 2>&1 || true)
            [ "$d" = 0 ] || fail "$name, $shot: $d device pixels are not their surface pixel's block"
        fi
    done
done
echo "PASS: at ratios 2 and 1.5 the dragged pawn's board is the picture at 1, sharp"
