# SPDX-License-Identifier: GPL-3.0-or-later
# Shared by the real-window tests that read the game as a screen reader does (sourced after
# session.bash): a session bus of the test's own with the accessibility bus told that a screen
# reader runs, before the game starts (else Qt never registers with it), and the pieces' and
# tiles' pictures the board is read off the screen by.

# Re-runs the calling script inside a session bus of its own (once); call before in_xvfb. The
# bus and the services it starts (the accessibility bus, whose address goes into the runtime
# folder) get a runtime folder of their own, so that tests side by side share none.
in_dbus_session() {
    [ -n "${TALVENOR_IN_DBUS:-}" ] && return 0
    local runtime status=0
    runtime=$(mktemp -d)
    chmod 700 "$runtime"
    TALVENOR_IN_DBUS=1 XDG_RUNTIME_DIR=$runtime dbus-run-session -- bash "$0" "$@" || status=$?
    rm -rf "$runtime"
    exit "$status"
}

# Debian's python3, which has pyatspi.
A11Y_PYTHON=/usr/bin/python3

# Tells the accessibility bus that a screen reader runs, as Orca does.
enable_a11y() {
    "$A11Y_PYTHON" -c 'import pyatspi' 2>/dev/null ||
        fail "python3-pyatspi is not installed (tools/install-deps installs it)"
    dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
        org.freedesktop.DBus.Properties.Set string:org.a11y.Status string:IsEnabled \
        variant:boolean:true >/dev/null ||
        fail "the accessibility bus (at-spi2-core) could not be told a screen reader runs"
}

# Stands in for a screen reader on the accessibility bus (after enable_a11y), until the test
# ends: it listens for the focus's moves, as Orca does; while anyone listens there, Qt hands
# each key to the bus's device event controller before the window gets it. Waits until it
# listens.
listen_as_screen_reader() {
    "$A11Y_PYTHON" -u -c '
import pyatspi
pyatspi.Registry.registerEventListener(lambda e: None, "object:state-changed:focused")
print("listening")
pyatspi.Registry.start()' >"$WORK_DIR/listener.out" 2>"$WORK_DIR/listener.err" &
    GAME_PIDS+=("$!")
    wait_until "the stand-in screen reader to listen ($(cat "$WORK_DIR/listener.err"))" \
        grep -q listening "$WORK_DIR/listener.out"
}

# Copies the Traditional pieces' images and masks, and the plain and lit tiles, out of the
# game's art pack into $WORK_DIR, for lib/board_screen.py.
extract_piece_pictures() {
    local code colour pictures=(BlackTile WhiteTile HiBk HiWh)
    for code in Kg Quee Rook Bish Knig Pawn; do
        for colour in wh bk; do pictures+=("${code}_$colour" "${code}${colour}_m"); done
    done
    extract_resources "$(dirname "$EXE")/../art/talvenor.pak" "$WORK_DIR" "${pictures[@]}"
}

# The game started for a screen reader (after in_dbus_session and in_xvfb): the bus told, the
# piece pictures at hand, openbox when $1 is "wm", the start-up screen closed, the client located
# (MAIN, CLIENT_X, CLIENT_Y) and the keyboard given to the main window.
start_a11y_game() {
    enable_a11y
    extract_piece_pictures
    [ "${1:-}" = wm ] && start_window_manager
    start_past_intro
    locate_client "$MAIN"
    xdotool windowfocus --sync "$MAIN"
}
