#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# With no sound output at all (no sound server, ALSA without a device, SDL on ALSA), the music
# "on" and the window active, no player runs: the synthesizer is tried and let go again, the
# sequencer's timer thread never starts and no sound output renders, with the music on as with
# "Music Off"; "Music On" tries again and finds nothing either.
set -euo pipefail
source "$(dirname "$0")/lib/session.bash"
in_xvfb "$@"

: >"$WORK_DIR/asound.conf"  # ALSA with no device at all
start_game env "PULSE_SERVER=unix:$WORK_DIR/no-server" "ALSA_CONFIG_PATH=$WORK_DIR/asound.conf" \
    SDL_AUDIODRIVER=alsa
MAIN=$(wait_for_main_window "$GAME_PID")
intro=$(wait_for_dialog "$GAME_PID" "$MAIN")
keys_to "$intro" Return  # the start-up screen goes; the music would start
wait_until_gone "$intro"

# The threads of the game that would play: the sequencer's timer, SDL's and the synthesizer's
# sound output threads.
player_threads() {
    grep -sh -e '^talvenor-timer$' -e '^SDLAudio' -e 'fluid' -e 'pulse' -e 'alsa' -e 'threaded-ml' \
        /proc/"$GAME_PID"/task/*/comm || true
}
expect_no_player() {
    handled_so_far "$MAIN"  # the music's start (or stop) included
    local found
    found=$(player_threads)
    [ -z "$found" ] || fail "$1: a player runs: $(echo "$found" | tr '\n' ' ')"
}

handled_so_far "$MAIN"
grep -q 'libfluidsynth' /proc/"$GAME_PID"/maps || fail "the synthesizer was never tried"
expect_no_player "music on, window active"
open_menu "$MAIN" m
choose_item f  # Music Off
expect_no_player "Music Off"
open_menu "$MAIN" m
choose_item o  # Music On: tried again
expect_no_player "Music On again"
echo "PASS"
