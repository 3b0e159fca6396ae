# SPDX-License-Identifier: GPL-3.0-or-later
# Desktop themes for the real-window tests, and the contrast of a dialog's texts in a screenshot.

# Runs the game from now on under the theme GAME_THEME names: "default" (or unset) is Qt's own
# palette, "darker" qt6ct's "darker" palette, "gtk-dark" GTK's Adwaita dark through Qt's gtk3
# platform theme (tools/install-deps installs both).
use_theme() {
    case ${GAME_THEME:-default} in
        default) ;;
        darker)
            [ -f /usr/share/qt6ct/colors/darker.conf ] || fail "qt6ct is not installed"
            mkdir -p "$WORK_DIR/config/qt6ct"
            printf '[Appearance]\ncustom_palette=true\ncolor_scheme_path=%s\n' \
                /usr/share/qt6ct/colors/darker.conf >"$WORK_DIR/config/qt6ct/qt6ct.conf"
            export XDG_CONFIG_HOME=$WORK_DIR/config QT_QPA_PLATFORMTHEME=qt6ct
            ;;
        gtk-dark)
            compgen -G "/usr/lib/*/qt6/plugins/platformthemes/libqgtk3.so" >/dev/null ||
                fail "Qt's gtk3 platform theme is not installed"
            export QT_QPA_PLATFORMTHEME=gtk3 GTK_THEME=Adwaita:dark
            ;;
        *) fail "unknown theme $GAME_THEME" ;;
    esac
}

# Measures, once dialog window $1 holds still on the screen, the contrast of every text of it
# (built from template $2) to what it stands on, and fails below 4.5:1. With "message" for $2 it
# measures the text of a message box: its client area right of the icon and above the buttons.
check_contrast() {
    local wid=$1 what=$2 x y w h shot out
    local tool=${TEXT_CONTRAST:-$(dirname "$EXE")/../tests/text_contrast}
    read -r x y w h <<<"$(window_geometry "$wid")"
    shot=$WORK_DIR/contrast-$wid.png
    SHOT=$shot wait_for_still "${w}x${h}+${x}+${y}"
    if [ "$what" = message ]; then
        out=$("$tool" "$shot" 64 0 --region $((w - 64)) $((h - 48)) "the message box's text") ||
            fail "$(xdotool getwindowname "$wid"): text below 4.5:1 under the ${GAME_THEME:-default} theme ($shot):
$out"
    else
        out=$("$tool" "$shot" 0 0 --dialog "$what") ||
            fail "$(xdotool getwindowname "$wid"): text below 4.5:1 under the ${GAME_THEME:-default} theme ($shot):
$out"
    fi
    echo "$out" | sed "s/^/$(xdotool getwindowname "$wid"): /"
}
