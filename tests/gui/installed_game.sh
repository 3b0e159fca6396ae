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
deadline=$((SECONDS + 5))
until GAME_PID=$(pgrep -P "$!" -x talvenor); do
    ((SECONDS < deadline)) || fail "the traced game did not start"
    sleep 0.05
done
GAME_PIDS+=("$GAME_PID")
main=$(wait_for_main_window "$GAME_PID")
xprop -id "$main" WM_CLASS | grep -qF "\"$wm_class\"" ||
    fail "the window's class ($(xprop -id "$main" WM_CLASS)) is not the entry's $wm_class"
intro=$(wait_for_dialog "$GAME_PID" "$main")
song=$root/usr/share/talvenor/chess.mid
[ -f "$song" ] || fail "no chess.mid installed"
deadline=$((SECONDS + 5))
until cat "$WORK_DIR"/trace.* 2>/dev/null | grep -E "openat\(.*share/talvenor/chess\.mid\".* = [0-9]+$" >/dev/null; do
    ((SECONDS < deadline)) || fail "the game started from $home never opened the installed chess.mid"
    sleep 0.1
done
keys_to "$intro" Return
wait_until_gone "$intro"
sleep 0.5

extract_plain_tiles
import -window root "$WORK_DIR/screen.png"
locate_client "$main"
# a1 holds White's rook, d4 (square 27) lies empty at the start.
rook=$(tile_difference 0 "$WORK_DIR/screen.png")
empty=$(tile_difference 27 "$WORK_DIR/screen.png")
((rook >= 150 && empty <= 20)) || fail "no start position on screen (a1 $rook, d4 $empty)"
kill -0 "$GAME_PID" || fail "the game ended"
echo "PASS: the installed game started from $home as its menu entry says, with its music"
