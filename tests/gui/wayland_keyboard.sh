#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The keyboard game against the computer to checkmate in a Wayland session (sway, no DISPLAY):
# the keys go through the compositor (wayvnc, our RFB client), the screen is read with grim, the
# boxes through AT-SPI on the game's own session bus, and every move is refereed as under X11
# (lib/wayland_keyboard_inner.bash, lib/keyboard_game.py).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib/session.bash"
source "$here/lib/wayland.bash"
source "$here/lib/a11y.bash"
in_xvfb "$@"

"$A11Y_PYTHON" -c 'import pyatspi' 2>/dev/null ||
    fail "python3-pyatspi is not installed (tools/install-deps installs it)"
start_sway 1024x768 1
mkdir -p "$WL_DIR/pieces" "$WL_DIR/work"
extract_piece_pictures
cp "$WORK_DIR"/*.bmp "$WL_DIR/pieces/"
((EUID == 0)) && chown -R "$WL_USER:" "$WL_DIR/pieces" "$WL_DIR/work"
wl_as_user_prefix
"${AS_USER[@]}" dbus-run-session -- bash "$here/lib/wayland_keyboard_inner.bash" "$WL_EXE" \
    "$WL_DIR/pieces" "$WL_DIR/work" "$RFB_INPUT" "$WL_RUNTIME/vnc.sock" \
    2>"$WORK_DIR/inner.err" | tee "$WORK_DIR/moves.txt" ||
    fail "the keyboard game under sway failed: $(grep -v dbus-daemon "$WORK_DIR/inner.err")"
grep -q '^END: GAME OVER!: The black king is in checkmate!$' "$WORK_DIR/moves.txt" ||
    fail "the game did not end in Black's checkmate: $(tail -n1 "$WORK_DIR/moves.txt")"
echo "PASS: checkmate against the computer by keys through the compositor in $(grep -c '^[0-9]' "$WORK_DIR/moves.txt") moves"
