#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The installed game: the build installed into a scratch folder (DESTDIR) and started as its menu
# entry starts it, from a folder of its own: its window is the menu entry's (the class the entry
# names), it plays the installed "chess.mid", and the start position shows once the start-up
# screen is gone.
set -euo pipefail
source "$(dirname "$0")/lib/session.bash"
in_xvfb "$@"

build=$(dirname "$EXE")/..
root=$WORK_DIR/root
DESTDIR=$root cmake --install "$build" --prefix /usr >"$WORK_DIR/install.log" 2>&1 ||
    { cat "$WORK_DIR/install.log" >&2; fail "install"; }
entry=$(ls "$root"/usr/share/applications/*.desktop)
exec_line=$(sed -n 's/^Exec=//p' "$entry")
[ "$exec_line" = /usr/games/talvenor ] || fail "the menu entry starts '$exec_line'"
wm_class=$(sed -n 's/^StartupWMClass=//p' "$entry")

# A launcher starts the entry from the user's home, where there is nothing of the game's.
home=$WORK_DIR/home
mkdir -p "$home"
cd "$home"
# Traced, to see which "chess.mid" it opens: a file per thread, so that no other thread's call
# splits the line of that open. The song is read only when it can be heard: SDL's dummy output
# stands for a sound card wherever there is none.
: >"$WORK_DIR/asound.conf"
env "PULSE_SERVER=unix:$WORK_DIR/no-server" "ALSA_CONFIG_PATH=$WORK_DIR/asound.conf" \
    SDL_AUDIODRIVER=dummy \
    strace -ff --seccomp-bpf -e trace=openat -o "$WORK_DIR/trace" "$root$exec_line" \
    >"$WORK_DIR/game-0.log" 2>&1 &
GAME_PIDS+=("$!")
tracer=$!
traced_game() {
    GAME_PID=$(pgrep -P "$tracer" -x talvenor) || { SEEN="no game under strace"; return 1; }
}
wait_until "the traced game to start" traced_game
GAME_PIDS+=("$GAME_PID")
main=$(wait_for_main_window "$GAME_PID")
xprop -id "$main" WM_CLASS | grep -qF "\"$wm_class\"" ||
    fail "the window's class ($(xprop -id "$main" WM_CLASS)) is not the entry's $wm_class"
intro=$(wait_for_dialog "$GAME_PID" "$main")
song=$root/usr/share/talvenor/chess.mid
[ -f "$song" ] || fail "no chess.mid installed"
song_opened() {
    SEEN="no open of share/talvenor/chess.mid in the trace"
    cat "$WORK_DIR"/trace.* 2>/dev/null | grep -E "openat\(.*share/talvenor/chess\.mid\".* = [0-9]+$" >/dev/null
}
wait_until "the game started from $home to open the installed chess.mid" song_opened
keys_to "$intro" Return
wait_until_gone "$intro"
locate_client "$main"
wait_for_start_position
kill -0 "$GAME_PID" || fail "the game ended"
echo "PASS: the installed game started from $home as its menu entry says, with its music"
