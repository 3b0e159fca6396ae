#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The game ends on SIGTERM and on SIGINT while its music plays through SDL's sound output (SDL
# takes both signals for quit events of its own unless told not to), and SDL's "disk" driver,
# which would write the sound into a growing file in the current directory, is not used. Every
# row starts the game with no sound server and no ALSA device, so that the music goes to SDL,
# with the row's SDL driver.
set -euo pipefail
source "$(dirname "$0")/lib/session.bash"
in_xvfb "$@"

: >"$WORK_DIR/asound.conf"  # ALSA with no device at all
# A job started with & from a script ignores SIGINT: the game gets it as a terminal would give it.
NO_SOUND=(env --default-signal=INT "PULSE_SERVER=unix:$WORK_DIR/no-server"
    "ALSA_CONFIG_PATH=$WORK_DIR/asound.conf")
DISK_FILE=sdlaudio.raw  # where SDL's disk driver writes, in the current directory

# Whether process $1 runs SDL's audio thread (SDLAudioP2 and the like).
plays_through_sdl() { grep -qs '^SDLAudioP' /proc/"$1"/task/*/comm; }

# driver, signal, whether SDL plays
ROWS=(
    "dummy TERM yes"
    "dummy INT yes"
    "disk TERM no"
)

for row in "${ROWS[@]}"; do
    read -r driver signal plays <<<"$row"
    echo "row: SDL driver $driver, SIG$signal"
    rm -f "$DISK_FILE"
    start_game "${NO_SOUND[@]}" "SDL_AUDIODRIVER=$driver"
    MAIN=$(wait_for_main_window "$GAME_PID")
    intro=$(wait_for_dialog "$GAME_PID" "$MAIN")
    keys_to "$intro" Return  # the start-up screen goes; the music starts
    wait_until_gone "$intro"
    if [ "$plays" = yes ]; then
        wait_until "$row: the music to play through SDL" plays_through_sdl "$GAME_PID"
    else
        handled_so_far "$MAIN"  # the music's start included
        ! plays_through_sdl "$GAME_PID" || fail "$row: the music plays through SDL's $driver driver"
        [ ! -e "$DISK_FILE" ] || fail "$row: $DISK_FILE was written in $(pwd)"
    fi
    kill -s "$signal" "$GAME_PID"
    wait_for_exit "$GAME_PID" 5
    expected=$((128 + $(kill -l "$signal")))
    ((EXIT_CODE == expected)) || fail "$row: exit status $EXIT_CODE, not $expected"
done
echo "PASS"
