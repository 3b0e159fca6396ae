# SPDX-License-Identifier: GPL-3.0-or-later
# The keyboard game of wayland_keyboard.sh as the compositor's user, inside a session bus of its
# own (AT-SPI is per session): the accessibility bus told a screen reader runs, the game
# started, its start-up screen closed, and lib/keyboard_game.py given the window's client corner.
# Arguments: the game, the folder of the piece pictures, a scratch folder, the RFB client, the
# wayvnc socket.
set -euo pipefail
game=$1 pieces=$2 work=$3
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
export RFB_INPUT=$4 RFB_SOCKET=$5

fail() {
    echo "FAIL: $*" >&2
    [ -s "$work/game.log" ] && cat "$work/game.log" >&2
    exit 1
}
WORK_DIR=$work
source "$here/wait.bash"

dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
    org.freedesktop.DBus.Properties.Set string:org.a11y.Status string:IsEnabled \
    variant:boolean:true >/dev/null || fail "the accessibility bus could not be told a screen reader runs"
(cd "$(dirname "$game")" && exec "$game") >"$work/game.log" 2>&1 &
pid=$!

# "x y width height title" of process $pid's windows in sway's tree.
windows() {
    swaymsg -r -t get_tree | jq -r --argjson pid "$pid" '.. | objects |
        select(.pid? == $pid and .visible? == true) |
        "\(.rect.x + .window_rect.x) \(.rect.y + .window_rect.y) \(.window_rect.width) \(.window_rect.height) \(.name)"'
}
# Whether process $pid shows $1 windows; SEEN tells which it shows.
shows_windows() {
    kill -0 "$pid" 2>/dev/null || fail "the game ended before showing its windows"
    SEEN=$(windows | tr '\n' ';')
    [ "$(windows | wc -l)" -eq "$1" ]
}
wait_until "the main window and the start-up screen" shows_windows 2
"$RFB_INPUT" "$RFB_SOCKET" <<<"key Return"
wait_until "the start-up screen to close" shows_windows 1
read -r x y w h title <<<"$(windows)"
[ "$title" = TALVENOR ] || fail "the window left is \"$title\""
/usr/bin/python3 "$here/keyboard_game.py" hvc "$pid" "$x" "$((y + h - 548))" "$pieces" "$work"
