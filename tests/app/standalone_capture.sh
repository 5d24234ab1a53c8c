#!/usr/bin/env bash
# A body-image capture in the standalone app, by mouse, from a two-input
# source: a private JACK server (dummy back-end) with the app's two inputs
# on, a JACK player feeding plucked strings to input 1 and the same through
# a body-like colour, 3 ms later, to input 2. The voicing panel's "Capture
# your guitar" button opens the capture panel; the length goes to 10 s, Record
# runs the take, the image is computed and Save puts it into the Images
# folder, where it must be a mono image of 4096 finite taps at 48 kHz.
#   standalone_capture.sh APP [SCREENSHOT_DIR]   (keeps the screenshots when a folder is given)
# Exit status 77 (skipped) only when jackd cannot run on this machine.
set -euo pipefail
app="$1"
keep="${2:-}"
here=$(cd "$(dirname "$0")" && pwd)
check="$here/audio_check.py"
[ -z "$keep" ] || keep=$(mkdir -p "$keep" && cd "$keep" && pwd)
# shellcheck source=tests/app/app_session.sh
source "$here/app_session.sh"
session_begin
SHOTS="${keep:-$HOME/shots}"

export JACK_DEFAULT_SERVER="tambrel-capture-$$" JACK_NO_START_SERVER=1 JACK_NO_AUDIO_RESERVATION=1
start_jack_server

# Editor pixels at 1600 x 900 (source/ui/VoicingPanel.cpp, CapturePanel.cpp).
voicing_button=(1426 36)
capture_button=(1023 215)
length_at_10s=(330 463)
record_button=(486 508)
save_button=(1007 666)

# The app's settings: JACK, both inputs and both outputs on.
write_jack_settings 11

"$check" capture-pair "$HOME/pair.wav"
start_virtual_display
session_start app "$app"
wait_for_editor_window
wait_for_port "Tambrel:in_2"

click "${voicing_button[@]}"
click "${capture_button[@]}"
shot capture-panel
expect "the capture panel covers the editor" "[ $(brightness capture-panel 1200 80) -lt 60 ]"
click "${length_at_10s[@]}"

# The player first, then Record: the take hears the guitar from its start.
session_start player jack-play -c 2 -u -n pair "$HOME/pair.wav"
wait_for_port "pair:out_2"
jack_connect pair:out_1 Tambrel:in_1
jack_connect pair:out_2 Tambrel:in_2
click "${record_button[@]}"
sleep 4
shot recording

images="$XDG_CONFIG_HOME/Corvane/Images"
for _ in $(seq 1 40); do
    [ -f "$images/My guitar.wav" ] && break
    sleep 1
    click "${save_button[@]}"                 # does nothing until the image is computed
done
shot captured
expect "the computed image was saved into the Images folder" "[ -f '$images/My guitar.wav' ]"
"$check" image "$images/My guitar.wav"
