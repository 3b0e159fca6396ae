#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Wayland shows exactly the pixels of X11: one game is played through the states a player sees
# (start-up screen, start position, a pawn held over its lit targets, message boxes, Hint and
# About, a capture into the tray, the promotion box, Custom Pieces, every piece set, set-up
# mode), first under Xvfb and then natively under sway with the input going through the
# compositor, and every window of every state must be the same picture on both, the main
# window opaque over the compositor's background. sway draws the pointer into the screen: where
# it rests on the window, the Wayland picture must show the turn cursor (White's) over the X11
# one.
set -euo pipefail
source "$(dirname "$0")/lib/session.bash"
source "$(dirname "$0")/lib/wayland.bash"
source "$(dirname "$0")/lib/states.bash"
in_xvfb "$@"
extract_resource "$(dirname "$EXE")/../art/talvenor.pak" WhCursor "$WORK_DIR/WhCursor.bmp"
convert "$WORK_DIR/WhCursor.bmp" -transparent '#FF00FF' "$WORK_DIR/cursor.png"

# Plays the states on window system $1 into $WORK_DIR/$1 (the game started through the prefix
# $2...), with files and games of its own, in a subshell beside the other window system's.
play_on() {
    UI=$1
    shift
    WORK_DIR=$WORK_DIR/$UI-work
    mkdir -p "$WORK_DIR"
    SHOT=
    GAME_PIDS=()
    trap 'for pid in "${GAME_PIDS[@]}"; do kill -9 "$pid" 2>/dev/null || true; done' EXIT
    play_states "${WORK_DIR%/*}/$UI" "$@"
}
start_sway 1024x768
(play_on x11) &
x11=$!
(play_on wayland env -u DISPLAY) &
wayland=$!
wait "$x11" || fail "the game on X11 did not go through every state"
wait "$wayland" || fail "the game on Wayland did not go through every state"

errors=0
for picture in "$WORK_DIR"/x11/*.png; do
    name=$(basename "$picture" .png)
    other=$WORK_DIR/wayland/$name.png
    read -r w h <<<"$(identify -format '%w %h' "$picture")"
    read -r ow oh <<<"$(identify -format '%w %h' "$other")"
    if [ "$w $h" != "$ow $oh" ]; then
        echo "$name: ${w}x$h on X11, ${ow}x$oh on Wayland"
        errors=$((errors + 1))
        continue
    fi
    if [ -f "$WORK_DIR/wayland/$name.pointer" ]; then
        read -r px py <"$WORK_DIR/wayland/$name.pointer"
        convert "$picture" "$WORK_DIR/cursor.png" -geometry "+$px+$py" -composite "$WORK_DIR/with-cursor.png"
        picture=$WORK_DIR/with-cursor.png
    fi
    d=$(compare -metric AE "$picture" "$other" null: 2>&1 || true)
    printf '%-24s %4dx%-4d %s pixels differ\n' "$name" "$w" "$h" "$d"
    [ "$d" = 0 ] || errors=$((errors + 1))
done
((errors == 0)) || fail "$errors states differ between X11 and Wayland (pictures in $WORK_DIR)"
grep -i "mmap failed" "$WORK_DIR"/wayland-work/game-*.log && fail "the game's shared-memory buffers failed"
echo "PASS: every window of $(ls "$WORK_DIR"/x11/*.png | wc -l) states is the same picture on Wayland and X11"
