#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The game as a screen reader reads it, over AT-SPI: on a session bus and accessibility bus of
# the test's own, the bus told a screen reader runs (IsEnabled) before the game starts, the board
# is read as a table of cells named as the screen shows them, the focus follows the keyboard
# cursor, and the moves of both sides are announced (lib/screen_reader_check.py).
set -euo pipefail
if [ -z "${TALVENOR_IN_DBUS:-}" ]; then
    export TALVENOR_IN_DBUS=1
    exec dbus-run-session -- bash "$0" "$@"
fi
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib/session.bash"
in_xvfb "$@"

python=/usr/bin/python3  # Debian's, which has pyatspi
"$python" -c 'import pyatspi' 2>/dev/null || fail "python3-pyatspi is not installed (tools/install-deps installs it)"
dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
    org.freedesktop.DBus.Properties.Set string:org.a11y.Status string:IsEnabled variant:boolean:true \
    >/dev/null || fail "the accessibility bus (at-spi2-core) could not be told a screen reader runs"

pack=$(dirname "$EXE")/../art/talvenor.pak
pieces=()
for code in Kg Quee Rook Bish Knig Pawn; do
    for colour in wh bk; do pieces+=("${code}_$colour" "${code}${colour}_m"); done
done
extract_resources "$pack" "$WORK_DIR" "${pieces[@]}"
start_past_intro
locate_client "$MAIN"
xdotool windowfocus --sync "$MAIN"
"$python" "$here/lib/screen_reader_check.py" "$GAME_PID" "$CLIENT_X" "$CLIENT_Y" \
    "$WORK_DIR" "$WORK_DIR" || fail "the screen reader's view is wrong"
kill -0 "$GAME_PID" || fail "the game ended"
