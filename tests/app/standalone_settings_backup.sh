#!/usr/bin/env bash
# A settings file the app cannot read (here one cut short) used to be
# replaced without a word at exit, the player's settings gone. The app must
# start at its defaults, keep the file beside it as
# Tambrel.settings.unreadable-1 before anything writes it, and say so on the
# recorder's message line (in the warm red of its messages); at exit it
# writes a fresh, readable file, and the next start keeps no second copy
# and says nothing.
set -euo pipefail
app="$1"
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tests/app/app_session.sh
source "$here/app_session.sh"
session_begin

without_audio_devices

settings="$XDG_CONFIG_HOME/Tambrel.settings"
backup="$settings.unreadable-1"
printf '<?xml version="1.0" encoding="UTF-8"?>\n<PROPERTIES>\n  <VALUE name="shouldMuteInput" val="0"/>\n  <VALUE name="filterSt' >"$settings"
cp "$settings" "$HOME/original.settings"

# Pixels of the recorder's error colour (0xFF7050) on the recorder's screen
# (editor pixels 160..530 x 280..410; the wood around it has such reds too).
error_pixels() {
    convert "$SHOTS/$1.png" -crop 370x130+160+280 +repage -fuzz 8% -fill white -opaque '#FF7050' \
        -fill black +opaque white -format '%[fx:int(mean*w*h+0.5)]' info:
}

start_virtual_display
session_start app "$app"
app_pid=$last_pid
wait_for_editor_window
expect "the unreadable file is kept beside it, byte for byte" "cmp -s '$HOME/original.settings' '$backup'"
shot notice
quit_app
expect "at exit a fresh, readable settings file takes its place" "grep -q '<PROPERTIES>' '$settings' && grep -q '</PROPERTIES>' '$settings'"
expect "the kept file is untouched" "cmp -s '$HOME/original.settings' '$backup'"

session_start app-again "$app"
app_pid=$last_pid
wait_for_editor_window
shot again
quit_app
expect "the next start keeps no second copy" "[ ! -e '$settings.unreadable-2' ]"
notice=$(error_pixels notice) again=$(error_pixels again)
echo "error-coloured pixels: $notice with the notice, $again without"
expect "the first start says so on the recorder's line, the next one does not" "[ $notice -gt 100 ] && [ $again -lt 10 ]"
