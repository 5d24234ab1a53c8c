#!/usr/bin/env bash
# The first start of the standalone app on a machine with no audio device at
# all (ALSA finds no sound card, no JACK server runs): under a virtual X
# server it must show the pedalboard in its window titled "Tambrel", with no
# other window (a dialog waiting for an answer would be one), keep running,
# and its settings button must open the audio settings with a device type
# and its input and output lists to choose from.
set -euo pipefail
app="$1"
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tests/app/app_session.sh
source "$here/app_session.sh"
session_begin

without_audio_devices

start_virtual_display
session_start app "$app"
app_pid=$last_pid
wait_for_editor_window
echo "window: $(xwininfo -root -tree | grep -m 1 '"Tambrel"')"

named_windows=$(xwininfo -root -children | grep -c '^ *0x[0-9a-f]* "' || true)
expect "one window, the app's own: nothing waits for an answer" "[ $named_windows -eq 1 ]"
expect "the app keeps running" "kill -0 $app_pid"

shot board
expect "the pedalboard is drawn (the equaliser's cream card)" "[ $(brightness board 1200 450) -gt 180 ]"

click 1541 36                                 # the settings button
shot settings
expect "the settings overlay covers the editor" "[ $(brightness settings 1200 450) -lt 150 ]"
# The device panel of a type (output and input lists, "Test", the input level
# meter) sits under the type box; without a chosen type it would be missing.
expect "the settings show a device type with its output and input lists (the input meter)" "[ $(brightness settings 980 424) -gt 110 ]"
