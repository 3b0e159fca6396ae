#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# What the music costs: the game's CPU time, with the sound server's beside it, over SECONDS (10)
# while its music plays, in rounds that alternate with the fluidsynth command playing the same
# chess.mid through the same audio driver (pulseaudio) to the same sink, at the game's old period
# (-z 1024 -c 2, the fixed yardstick) and at the game's own; the game with "Music O&ff" and while
# another application is active; a game with no sound output at all (no server, ALSA without a
# device), music on and its window active, beside its own "Music O&ff"; threads, resident memory
# and wake-ups (context switches of all threads) in each state; and how long the music takes to be
# heard again after "Music &On" and after the game is activated again (the first sound on the
# sink). Every figure is the median of the rounds with their least and greatest, the machine's
# load beside them.
#
#   bench/gui/music_cpu.sh [--rounds N] [--seconds S] [BUILD_DIR]
#
# The sound goes to a private pulseaudio server with a null sink, which paces playback like a
# sound card; the server and its utilities (pulseaudio, pulseaudio-utils) are installed by
# `tools/install-deps bench-audio` when they are missing. The game runs under its own Xvfb with
# its start-up screen dismissed; an xmessage window stands for the other application.
set -euo pipefail
cd "$(dirname "$0")/../.."
source bench/gui/lib.bash

ROUNDS=3
SECONDS_EACH=10
while [ $# -gt 0 ]; do
    case $1 in
        --rounds) ROUNDS=$2; shift ;;
        --seconds) SECONDS_EACH=$2; shift ;;
        -*) die "unknown option $1" ;;
        *) break ;;
    esac
    shift
done
build=${1:-build}
run_dir=$(realpath "$build/run")
[ -x "$run_dir/talvenor" ] || die "no $run_dir/talvenor (make build first)"
soundfont=/usr/share/sounds/sf2/TimGM6mb.sf2
rate=44100
# The frames the game's sound output asks for at a time.
GAME_PERIOD=$(sed -n 's/^constexpr int kAudioPeriodFrames = \([0-9]*\);.*/\1/p' platform/synth_output.h)
[ -n "$GAME_PERIOD" ] || die "no kAudioPeriodFrames in platform/synth_output.h"
YARDSTICK_PERIOD=1024

command -v pulseaudio >/dev/null && command -v pactl >/dev/null && command -v parec >/dev/null ||
    tools/install-deps bench-audio
for tool in Xvfb xdotool xmessage fluidsynth; do
    command -v "$tool" >/dev/null || die "$tool is missing (tools/install-deps installs it)"
done

# ---- the sound server --------------------------------------------------------------------------
PA_DIR=$(mktemp -d)
chmod 700 "$PA_DIR"
cleanup() {
    stop_x
    [ -n "${FS_PID:-}" ] && kill "$FS_PID" 2>/dev/null
    [ -n "${PA_PID:-}" ] && kill "$PA_PID" 2>/dev/null
    wait 2>/dev/null || true
    rm -rf "$PA_DIR"
}
trap cleanup EXIT
XDG_RUNTIME_DIR=$PA_DIR HOME=$PA_DIR pulseaudio -n --daemonize=no --exit-idle-time=-1 \
    --disallow-exit -L "module-native-protocol-unix socket=$PA_DIR/native" \
    -L "module-null-sink sink_name=bench rate=$rate" >"$PA_DIR/server.log" 2>&1 &
PA_PID=$!
export PULSE_SERVER=unix:$PA_DIR/native
for _ in $(seq 50); do pactl info >/dev/null 2>&1 && break; sleep 0.1; done
pactl info >/dev/null 2>&1 || { cat "$PA_DIR/server.log" >&2; die "pulseaudio did not start"; }
pactl set-default-sink bench

# One line for process $1 over the next SECONDS_EACH seconds: its CPU milliseconds, the sound
# server's, its wake-ups, threads and resident MB, and the load at the end.
measure() {
    local a s w b t v
    a=$(cpu_ns "$1")
    s=$(cpu_ns "$PA_PID")
    w=$(wakeups "$1")
    sleep "$SECONDS_EACH"
    b=$(cpu_ns "$1")
    t=$(cpu_ns "$PA_PID")
    v=$(wakeups "$1")
    echo "$(((b - a) / 1000000)) $(((t - s) / 1000000)) $((v - w)) $(threads_of "$1") $(rss_mb_of "$1") $(load_now)"
}
threads_of() { ls /proc/"$1"/task | wc -l; }
rss_mb_of() { awk '/^VmRSS/ { printf "%.1f\n", $2 / 1024 }' /proc/"$1"/status; }

# Milliseconds from the command "$@" to the first sound on the sink, from a recording of the
# sink's monitor (16-bit mono): the recording's length when the command runs marks the moment.
# A stream of silence keeps the sink running meanwhile, so that the monitor runs on while the
# game plays nothing.
first_sound_ms() {
    local rec=$PA_DIR/monitor.raw at first
    pacat --raw --format=s16le --channels=1 --rate=$rate --latency-msec=10 /dev/zero &
    local zero_pid=$!
    parec --device=bench.monitor --raw --format=s16le --channels=1 --rate=$rate \
        --latency-msec=5 >"$rec" &
    local rec_pid=$!
    sleep 3  # parec writes nothing for its first second or so
    at=$(stat -c %s "$rec")
    "$@"
    sleep 1.5
    kill "$rec_pid" "$zero_pid"
    wait "$rec_pid" "$zero_pid" 2>/dev/null || true
    # The first sample after that moment louder than -60 dB of full scale.
    first=$(od -An -v -t d2 -w2 -j "$at" "$rec" |
        awk '{ if ($1 > 32 || $1 < -32) { print NR - 1; exit } }' || true)
    if [ "$at" -eq 0 ] || [ -z "$first" ]; then echo "none"; else awk -v n="$first" -v r=$rate 'BEGIN { printf "%.0f\n", n * 1000 / r }'; fi
}

# The Music menu opens first, so that the times below start at the key that chooses the item.
open_music_menu() { xdotool windowfocus --sync "$main" key alt+m; sleep 0.3; }
music_off() { open_music_menu; xdotool key f; }
music_on() { open_music_menu; first_sound_ms xdotool key o; }

# ---- a game with no sound output, on a display of its own ---------------------------------------
: >"$PA_DIR/asound.conf"  # ALSA with no device at all
start_x
TALVENOR=$run_dir/talvenor
(
    export PULSE_SERVER=unix:$PA_DIR/no-server ALSA_CONFIG_PATH=$PA_DIR/asound.conf SDL_AUDIODRIVER=alsa
    KEEP_MUSIC=1 start_talvenor
    main=$TALVENOR_WINDOW
    for ((i = 1; i <= ROUNDS; i++)); do
        sleep 1
        measure "$PROGRAM_PID" >>"$PA_DIR/silent"
        music_off
        sleep 1
        measure "$PROGRAM_PID" >>"$PA_DIR/silent_off"
        open_music_menu
        xdotool key o
    done
    stop_program
)
stop_x

# ---- the game under its own X server, the fluidsynth command beside it --------------------------
start_x
KEEP_MUSIC=1 start_talvenor
GAME=$PROGRAM_PID
main=$TALVENOR_WINDOW
xmessage -geometry 200x60+800+600 "another application" &
other=$(wait_window $! 'xmessage')
leave() { xdotool windowfocus --sync "$other"; }
come_back() { first_sound_ms xdotool windowfocus --sync "$main"; }

# The fluidsynth command at period $1, alone on the sink: the game's music is off meanwhile.
fluidsynth_round() {
    fluidsynth -a pulseaudio -z "$1" -c 2 -ni -q -r $rate -g 0.5 \
        "$soundfont" "$run_dir/chess.mid" >/dev/null 2>&1 &
    FS_PID=$!
    sleep 2
    measure "$FS_PID" >>"$PA_DIR/fluidsynth_$1"
    kill "$FS_PID"
    wait "$FS_PID" 2>/dev/null || true
    FS_PID=
}

echo "load at start: $(load_now)"
for ((i = 1; i <= ROUNDS; i++)); do
    sleep 1
    measure "$GAME" >>"$PA_DIR/playing"
    music_off
    sleep 1
    measure "$GAME" >>"$PA_DIR/off"
    fluidsynth_round "$YARDSTICK_PERIOD"
    [ "$GAME_PERIOD" = "$YARDSTICK_PERIOD" ] || fluidsynth_round "$GAME_PERIOD"
    music_on >>"$PA_DIR/on_latency"
    leave
    sleep 1
    measure "$GAME" >>"$PA_DIR/inactive"
    come_back >>"$PA_DIR/back_latency"
    echo "round $i of $ROUNDS done" >&2
done
echo "load at end: $(load_now)"

column() { cut -d' ' -f"$1" "$PA_DIR/$2" | spread; }
# Each round's (game + server) / (command + server), the rounds taken pairwise in order.
round_ratios() {
    paste -d' ' "$PA_DIR/playing" "$PA_DIR/$1" |
        awk '{ printf "%.2f\n", ($1 + $2) / ($7 + $8) }' | spread
}
echo
echo "$ROUNDS rounds of ${SECONDS_EACH} s each, the sound through pulseaudio to a null sink;" \
    "median (least-greatest)."
printf "| %-46s | %-16s | %-16s | %-16s | %-9s | %-16s | %-14s |\n" "state" "CPU, ms" \
    "server CPU, ms" "wake-ups" "threads" "RSS, MB" "load"
echo "|------------------------------------------------|------------------|------------------|------------------|-----------|------------------|----------------|"
states=(playing "fluidsynth_$YARDSTICK_PERIOD")
[ "$GAME_PERIOD" = "$YARDSTICK_PERIOD" ] || states+=("fluidsynth_$GAME_PERIOD")
for state in "${states[@]}" off inactive silent silent_off; do
    [ -f "$PA_DIR/$state" ] || continue
    case $state in
        playing) label="game, music playing (period $GAME_PERIOD)" ;;
        fluidsynth_*) label="fluidsynth -a pulseaudio -z ${state#fluidsynth_} -c 2" ;;
        off) label='game, "Music Off"' ;;
        inactive) label="game, another application active" ;;
        silent) label="no sound output: game, music on, active" ;;
        silent_off) label='no sound output: the same game, "Music Off"' ;;
    esac
    printf "| %-46s | %-16s | %-16s | %-16s | %-9s | %-16s | %-14s |\n" "$label" \
        "$(column 1 "$state")" "$(column 2 "$state")" "$(column 3 "$state")" \
        "$(column 4 "$state")" "$(column 5 "$state")" "$(column 6 "$state")"
done
echo "game + server / fluidsynth -z $YARDSTICK_PERIOD -c 2 + server: $(round_ratios "fluidsynth_$YARDSTICK_PERIOD")"
echo "game + server / fluidsynth -z $GAME_PERIOD -c 2 + server (the same period): $(round_ratios "fluidsynth_$GAME_PERIOD")"
echo "first sound after \"Music On\", ms: $(spread <"$PA_DIR/on_latency") (each: $(tr '\n' ' ' <"$PA_DIR/on_latency"))"
echo "first sound after coming back, ms: $(spread <"$PA_DIR/back_latency") (each: $(tr '\n' ' ' <"$PA_DIR/back_latency"))"
