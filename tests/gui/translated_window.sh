#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real window in the language the locale chooses, German from LANG and Japanese from LC_ALL:
# the mode caption under the board is that language's own picture, the About box opened by the
# menu's translated letters wears its translated caption, and the Exit question, opened the same
# way, is answered No and then Yes by its buttons' own letters, which ends the game.
set -euo pipefail
source "$(dirname "$0")/lib/session.bash"
in_xvfb "$@"

start_window_manager
pack=$(dirname "$EXE")/../art/talvenor.pak

# language | its locale variable | the menu (Alt+letter) and item keys to About | About's
# caption | the same to Exit | Exit's caption | the No and Yes keys
rows=(
    "de|LANG=de_DE.UTF-8|i Return|Info|s b|Beenden|alt+n alt+j"
    "ja|LC_ALL=ja_JP.UTF-8|a Return|Talvenor について|g x|終了|alt+n alt+y"
)

for row in "${rows[@]}"; do
    IFS='|' read -r language setting about_keys about_caption exit_keys exit_caption answers <<<"$row"
    read -r no yes <<<"$answers"
    start_game env -u LANGUAGE -u LC_ALL -u LC_MESSAGES -u LANG "$setting"
    main=$(wait_for_main_window "$GAME_PID")
    intro=$(wait_for_dialog "$GAME_PID" "$main")
    keys_to "$intro" Return
    wait_until_gone "$intro"

    locate_client "$main"
    extract_resource "$pack" "Txt_HVC@$language" "$WORK_DIR/want.bmp"
    wait_for_screen "$language: the mode caption Txt_HVC@$language" shows_picture \
        "112x12+$((CLIENT_X + 342))+$((CLIENT_Y + 425))" "$WORK_DIR/want.bmp"

    read -r menu item <<<"$about_keys"
    open_menu "$main" "$menu"
    choose_item "$item"
    about=$(wait_for_dialog "$GAME_PID" "$main")
    [ "$(xdotool getwindowname "$about")" = "$about_caption" ] ||
        fail "$language: the About box is captioned '$(xdotool getwindowname "$about")'"
    keys_to "$about" Escape
    wait_until_gone "$about"

    for answer in "$no" "$yes"; do
        read -r menu item <<<"$exit_keys"
        open_menu "$main" "$menu"
        choose_item "$item"
        question=$(wait_for_dialog "$GAME_PID" "$main")
        [ "$(xdotool getwindowname "$question")" = "$exit_caption" ] ||
            fail "$language: the Exit question is captioned '$(xdotool getwindowname "$question")'"
        keys_to "$question" "$answer"
        wait_until_gone "$question"
    done
    wait_for_exit "$GAME_PID"
    ((EXIT_CODE == 0)) || fail "$language: the game ended with $EXIT_CODE"
    echo "ok: $language"
done
echo "PASS: the real window speaks German and Japanese as the locale says"
