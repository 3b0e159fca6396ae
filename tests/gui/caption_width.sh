#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Under a window manager (openbox) a message box is wide enough for its caption: the "GAME OVER!"
# box of a stalemate, whose text ("Stalemate!") is short, shows its caption in the title bar
# exactly as the wide box of a checkmate shows the same caption. In "Human vs Human" the fool's
# mate is played, then the shortest stalemate (1.e3 a5 2.Qh5 Ra6 3.Qxa5 h5 4.h4 Rah6 5.Qxc7 f6
# 6.Qxd7+ Kf7 7.Qxb7 Qd3 8.Qxb8 Qh7 9.Qxc8 Kg6 10.Qe6).
set -euo pipefail
source "$(dirname "$0")/lib/session.bash"
in_xvfb "$@"

start_window_manager
start_past_intro
main=$MAIN
menu_command_yes "$main" g h

# Plays the moves $@ ("from-to" squares) with the mouse, each seen on the board before the next
# (the last one opens a box).
play() {
    local move
    for move in "$@"; do
        if [ "$move" = "${*: -1}" ]; then
            quick_drag "${move%-*}" "${move#*-}"
        else
            drag_move "${move%-*}" "${move#*-}"
        fi
    done
}

# Waits for the box that follows, expects caption $1, and sets BOX to it.
expect_box() {
    local caption
    BOX=$(wait_for_dialog "$GAME_PID" "$main")
    caption=$(xdotool getwindowname "$BOX")
    [ "$caption" = "$1" ] || fail "the box shown is captioned \"$caption\", not \"$1\""
}

# Prints the shape of box $1's title bar (screenshot kept as $WORK_DIR/$2.png): across the bar
# each column either shows the bar's background or not, and the widths of the runs of columns
# that do not (the window menu's icon, the caption's letters, the three buttons) are printed,
# with the widths of the gaps between them negative.
title_bar_runs() {
    local x y w left top
    read -r x y w _ <<<"$(window_geometry "$1")"
    read -r left _ top _ < <(xprop -id "$1" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
    ((top > left)) || fail "box $1 has no title bar (frame $left, $top)"
    wait_for_still "${w}x$((top - left))+$x+$((y - top + left))"
    import -window root "$WORK_DIR/$2.png"
    convert "$WORK_DIR/$2.png" -crop "${w}x$((top - left))+$x+$((y - top + left))" +repage txt:- |
        awk -F'[,: ]+' 'NR > 1 { c[$1] = c[$1] $NF " " } END {
            for (x in c) if (++n[c[x]] > best) { best = n[c[x]]; bg = c[x] }
            for (x = 0; x in c; x++) {
                ink = c[x] != bg
                if (x > 0 && ink != last) { printf "%s%d ", last ? "" : "-", len; len = 0 }
                len++; last = ink
            }
            printf "%s%d\n", last ? "" : "-", len
        }'
}

# Whether title bars with runs $1 and $2 show the same caption. Both begin with the same icon and
# end with the same buttons; what lies between is one gap, the caption's runs, and one gap, the
# two gaps as wide as the box leaves them.
same_caption() {
    local -a a b
    read -ra a <<<"$1"
    read -ra b <<<"$2"
    local i=0 j=0
    while ((i < ${#a[@]} && i < ${#b[@]})) && [ "${a[i]}" = "${b[i]}" ]; do i=$((i + 1)); done
    while ((j < ${#a[@]} - i && j < ${#b[@]} - i)) && [ "${a[-1 - j]}" = "${b[-1 - j]}" ]; do
        j=$((j + 1))
    done
    local -a ma=("${a[@]:i:${#a[@]}-i-j}") mb=("${b[@]:i:${#b[@]}-i-j}")
    ((${#ma[@]} <= 2 && ${#mb[@]} <= 2)) && return 0  # only the two gaps differ
    [ "${ma[*]:1:${#ma[@]}-2}" = "${mb[*]:1:${#mb[@]}-2}" ] && [ "${ma[0]:0:1}" = - ] && [ "${mb[0]:0:1}" = - ]
}

play 41-42 38-36 49-51 31-59  # the fool's mate
expect_box "GAME OVER!"
wide=$(title_bar_runs "$BOX" checkmate)
keys_to "$BOX" Return
wait_until_gone "$BOX"
wait_for_start_position

play 33-34 6-4 24-60 7-5 60-4 62-60 57-59 5-61 4-22 46-45 22-30
expect_box Check
keys_to "$BOX" Return
wait_until_gone "$BOX"
play 39-46 30-14 31-26 14-15 26-62 15-23 46-53 23-37
expect_box "GAME OVER!"
narrow=$(title_bar_runs "$BOX" stalemate)
same_caption "$wide" "$narrow" ||
    fail "the stalemate box's title bar shows runs \"$narrow\", the checkmate box's \"$wide\" (screenshots in $WORK_DIR)"
kill -0 "$GAME_PID" || fail "the game ended"
echo "PASS: the stalemate box shows the caption \"GAME OVER!\" as the checkmate box does ($narrow; $wide)"
