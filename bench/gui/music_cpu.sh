#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# CPU time of the game while its music plays and nothing else happens, over IDLE_SECONDS (30),
# beside the fluidsynth command playing the same chess.mid through the same audio driver
# (pulseaudio), and the game with "Music O&ff" for its own share. The game runs under Xvfb with
# its start-up screen dismissed.
#
# Both need a sound server. Where none answers (a machine without a sound card), the script
# starts a private pulseaudio server with a null sink, which paces playback like a real device;
# that needs the `pulseaudio` and `pulseaudio-utils` packages (not installed by install-deps).
# Usage, after `make build`: bench/gui/music_cpu.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build}
run_dir=$(realpath "$build/run")
idle=${IDLE_SECONDS:-30}
tick=$(getconf CLK_TCK)
soundfont=/usr/share/sounds/sf2/TimGM6mb.sf2

cleanup() { [ -n "${pa_pid:-}" ] && kill "$pa_pid" 2>/dev/null || true; }
trap cleanup EXIT

if ! pactl info >/dev/null 2>&1; then
    command -v pulseaudio >/dev/null || { echo "no sound server and no pulseaudio to start one" >&2; exit 1; }
    export XDG_RUNTIME_DIR=$(mktemp -d /tmp/talvenor-bench-XXXXXX)
    pulseaudio -n --daemonize=no --exit-idle-time=-1 --disallow-exit \
        -L module-native-protocol-unix -L "module-null-sink sink_name=bench" >/dev/null 2>&1 &
    pa_pid=$!
    for _ in $(seq 50); do pactl info >/dev/null 2>&1 && break; sleep 0.1; done
    echo "sound: a private pulseaudio server with a null sink"
else
    echo "sound: $(pactl info | sed -n 's/^Server Name: //p')"
fi

cpu_seconds() { awk -v t="$tick" '{ printf "%.2f", ($14 + $15) / t }' "/proc/$1/stat"; }

# CPU seconds pid $1 spends over the idle stretch.
measure() {
    local before after
    before=$(cpu_seconds "$1")
    sleep "$idle"
    after=$(cpu_seconds "$1")
    awk -v a="$after" -v b="$before" 'BEGIN { printf "%.2f", a - b }'
}

# The game runs under Xvfb in a helper script; the two talk through files in $steps.
steps=$(mktemp -d)
cat >"$steps/game.sh" <<SCRIPT
#!/usr/bin/env bash
cd "$run_dir"
./talvenor & echo \$! > "$steps/pid"
sleep 4
xdotool key Return    # the start-up screen; the music goes on
sleep 2
pactl list short sink-inputs | wc -l > "$steps/streams"
touch "$steps/on"
while [ ! -e "$steps/off" ]; do sleep 0.2; done
xdotool key alt+m; sleep 0.5; xdotool key f    # Music O&ff
sleep 1
touch "$steps/off-done"
while [ ! -e "$steps/quit" ]; do sleep 0.2; done
kill \$(cat "$steps/pid")
SCRIPT
wait_for() { while [ ! -e "$steps/$1" ]; do sleep 0.2; done; }
xvfb-run -a -s "-screen 0 1024x768x24" bash "$steps/game.sh" &
session=$!
wait_for on
game=$(cat "$steps/pid")
on=$(measure "$game")
touch "$steps/off"
wait_for off-done
off=$(measure "$game")
touch "$steps/quit"
wait "$session"
echo "game: $(cat "$steps/streams") audio stream(s); CPU over ${idle} s: music on ${on} s, music off ${off} s"
rm -rf "$steps"

fluidsynth -a pulseaudio -ni -q -r 44100 -g 0.5 "$soundfont" "$run_dir/chess.mid" >/dev/null 2>&1 &
fs=$!
sleep 2
echo "fluidsynth -a pulseaudio: CPU over ${idle} s: $(measure $fs) s"
kill $fs 2>/dev/null || true
