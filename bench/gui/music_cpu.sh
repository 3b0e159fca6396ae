#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# What the music costs: the game's CPU time over SECONDS (10) while its music plays, with
# "Music O&ff", and while another application is active, in rounds that alternate with the
# fluidsynth command playing the same chess.mid through the same audio driver (pulseaudio);
# the game's threads and resident memory in each state; and how long the music takes to be heard
# again after "Music &On" and after the game is activated again (the first sound on the sink).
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

# CPU milliseconds of process $1 over the next SECONDS_EACH seconds.
cpu_ms_over() {
    local a b
    a=$(cpu_ns "$1")
    sleep "$SECONDS_EACH"
    b=$(cpu_ns "$1")
    echo $(((b - a) / 1000000))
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

# ---- the game under its own X server ------------------------------------------------------------
start_x
TALVENOR=$run_dir/talvenor
KEEP_MUSIC=1 start_talvenor
GAME=$PROGRAM_PID
main=$TALVENOR_WINDOW
xmessage -geometry 200x60+800+600 "another application" &
other=$(wait_window $! 'xmessage')

# The Music menu opens first, so that the times below start at the key that chooses the item.
open_music_menu() { xdotool windowfocus --sync "$main" key alt+m; sleep 0.3; }
music_off() { open_music_menu; xdotool key f; }
music_on() { open_music_menu; first_sound_ms xdotool key o; }
leave() { xdotool windowfocus --sync "$other"; }
come_back() { first_sound_ms xdotool windowfocus --sync "$main"; }

for ((i = 1; i <= ROUNDS; i++)); do
    sleep 1
    echo "$(cpu_ms_over "$GAME") $(threads_of "$GAME") $(rss_mb_of "$GAME")" >>"$PA_DIR/playing"
    music_off
    sleep 1
    echo "$(cpu_ms_over "$GAME") $(threads_of "$GAME") $(rss_mb_of "$GAME")" >>"$PA_DIR/off"
    music_on >>"$PA_DIR/on_latency"
    leave
    sleep 1
    echo "$(cpu_ms_over "$GAME") $(threads_of "$GAME") $(rss_mb_of "$GAME")" >>"$PA_DIR/inactive"
    come_back >>"$PA_DIR/back_latency"
    # The fluidsynth command, alone on the sink: the game's music is off meanwhile.
    music_off
    fluidsynth -a pulseaudio -ni -q -r $rate -g 0.5 \
        "$soundfont" "$run_dir/chess.mid" >/dev/null 2>&1 &
    FS_PID=$!
    sleep 2
    echo "$(cpu_ms_over "$FS_PID") $(threads_of "$FS_PID") $(rss_mb_of "$FS_PID")" >>"$PA_DIR/fluidsynth"
    kill "$FS_PID"
    wait "$FS_PID" 2>/dev/null || true
    FS_PID=
    music_on >/dev/null
    echo "round $i of $ROUNDS done" >&2
done

column_median() { cut -d' ' -f"$1" "$PA_DIR/$2" | median; }
echo
echo "Medians of $ROUNDS rounds of ${SECONDS_EACH} s each; the sound through pulseaudio to a null sink."
printf "| %-44s | %8s | %7s | %7s |\n" "state" "CPU, ms" "threads" "RSS, MB"
echo "|----------------------------------------------|----------|---------|---------|"
for state in playing off inactive fluidsynth; do
    case $state in
        playing) label="game, music playing" ;;
        off) label='game, "Music Off"' ;;
        inactive) label="game, another application active" ;;
        fluidsynth) label="fluidsynth -a pulseaudio on the same file" ;;
    esac
    printf "| %-44s | %8s | %7s | %7s |\n" "$label" "$(column_median 1 "$state")" \
        "$(column_median 2 "$state")" "$(column_median 3 "$state")"
done
echo "game playing / fluidsynth: $(ratio "$(column_median 1 playing)" "$(column_median 1 fluidsynth)")"
echo "first sound after \"Music On\", ms: $(median <"$PA_DIR/on_latency") (each: $(tr '\n' ' ' <"$PA_DIR/on_latency"))"
echo "first sound after coming back, ms: $(median <"$PA_DIR/back_latency") (each: $(tr '\n' ' ' <"$PA_DIR/back_latency"))"
