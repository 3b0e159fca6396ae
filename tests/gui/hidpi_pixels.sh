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

# The client area of screenshot $1 at ratio $2 (after play has found its corner) into $3, at
# device pixels, and sampled down to surface pixels into $4.
client_of() {
    convert "$1" -crop "${width}x${height}+$client_x+$client_y" +repage "$3"
    convert "$3" -sample '794x548!' "$4"
}

# Whether the screen, sampled down to surface pixels, shows no piece on $1 and one on $2.
drop_shown() {
    client_of "$SHOT" "$ratio" "$WORK_DIR/device.png" "$WORK_DIR/surface.png"
    BOARD_WINDOW= CLIENT_X=0 CLIENT_Y=0 SHOT=$WORK_DIR/surface.png board_shows "$1" "$2"
}

# Whether the mode caption under the board, sampled down, differs from that of $1 (the paint
# after a new game draws it).
caption_changed() {
    local d
    client_of "$SHOT" "$ratio" "$WORK_DIR/device.png" "$WORK_DIR/surface.png"
    d=$(compare -metric AE -extract 112x12+342+425 "$1" "$WORK_DIR/surface.png" null: 2>&1 || true)
    SEEN="the caption differing in ${d%% *} pixels"
    [ "${d%% *}" != 0 ]
}

# Waits until the caption under the board is no longer the start's (of play's row $name).
caption_of_two_people() {
    wait_for_screen "$name: the caption of Human vs Human" caption_changed "$WORK_DIR/$name-start.png"
}

# Whether the screen, sampled down, is the picture $1 (with the picture at device pixels kept
# as $2).
surface_is() {
    local d
    client_of "$SHOT" "$ratio" "$2" "$WORK_DIR/surface.png"
    d=$(compare -metric AE "$1" "$WORK_DIR/surface.png" null: 2>&1 || true)
    SEEN="sampled down, ${d%% *} pixels differing from $1"
    [ "${d%% *}" = 0 ]
}

# Plays row $1 (ratio $2): the game at that ratio, Human vs Human, the drag; leaves
# $WORK_DIR/$1-held.png and $1-after.png, the client area at device pixels. The pictures of the
# rows after the first are awaited until they are the first row's, sampled down.
play() {
    local name=$1 intro x y w h fx fy tx ty i
    ratio=$2
    start_game env QT_SCALE_FACTOR="$ratio"
    MAIN=$(wait_for_main_window "$GAME_PID")
    intro=$(wait_for_dialog "$GAME_PID" "$MAIN")
    keys_to "$intro" Return
    wait_until_gone "$intro"

    # The window keeps its fixed size of 794 x 548 logical pixels under the menu bar.
    width=$(device 794 "$ratio")
    height=$(device 548 "$ratio")
    read -r x y w h <<<"$(window_geometry "$MAIN")"
    ((w == width && h > height)) || fail "$name: main window is ${w}x${h}, not $width wide"
    client_x=$x
    client_y=$((y + h - height))

    wait_for_screen "$name: the start position" drop_shown "$START_EMPTY" "$START_FULL"
    cp "$WORK_DIR/surface.png" "$WORK_DIR/$name-start.png"
    menu_command_yes "$MAIN" g h caption_of_two_people

    read -r fx fy <<<"$(square_centre $pawn)"
    read -r tx ty <<<"$(square_centre $target)"
    point_at "$fx" "$fy" "$ratio"
    xdotool mousedown 1
    for i in 1 2 3 4; do
        point_at $((fx + (tx - fx) * i / 4)) $((fy + (ty - fy) * i / 4)) "$ratio"
    done
    if [ -z "$reference" ]; then
        wait_for_still "${width}x${height}+$client_x+$client_y"
        cp "$SHOT" "$WORK_DIR/$name-held.png"
    else
        wait_for_screen "$name: the held pawn as at ratio 1" surface_is \
            "$WORK_DIR/$reference-held.png" "$WORK_DIR/$name-held.png"
    fi
    xdotool mouseup 1
    wait_for_screen "$name: the pawn dropped on its target" drop_shown "$pawn" "$target"
    rest_pointer
    cp "$SHOT" "$WORK_DIR/$name-screen.png"
    cp "$WORK_DIR/device.png" "$WORK_DIR/$name-after.png"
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
