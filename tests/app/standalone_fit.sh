#!/usr/bin/env bash
# An image fitted to a built-in acoustic in the standalone app, by mouse,
# with no microphone: a private JACK server (dummy back-end) with the app's
# one input on, a JACK player feeding plucked strings to it. The voicing
# panel's "Capture your guitar" button opens the capture panel; "Fit to
# steel" chooses the steel-string acoustic, the length goes to 10 s, Record
# runs the take, the image is fitted and Save puts it into the Images
# folder, where it must be a mono image of 4096 finite taps at 48 kHz.
#   standalone_fit.sh APP [SCREENSHOT_DIR]   (keeps the screenshots when a folder is given)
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

export JACK_DEFAULT_SERVER="tambrel-fit-$$" JACK_NO_START_SERVER=1 JACK_NO_AUDIO_RESERVATION=1
start_jack_server

# Editor pixels at 1600 x 900 (source/ui/VoicingPanel.cpp, CapturePanel.cpp,
# CaptureSourceSelector.cpp).
voicing_button=(1426 36)
capture_button=(1023 215)
fit_to_steel=(486 241)
length_at_10s=(330 463)
record_button=(486 508)
save_button=(1007 666)

# The app's settings: JACK, one input (no microphone), both outputs on.
write_jack_settings 1

# The pair's first channel is the pickup; its second is left unplayed.
"$check" capture-pair "$HOME/pair.wav"
start_virtual_display
session_start app "$app"
wait_for_editor_window
wait_for_port "Tambrel:in_1"

click "${voicing_button[@]}"
click "${capture_button[@]}"
click "${fit_to_steel[@]}"
shot fit-panel
expect "the capture panel covers the editor" "[ $(brightness fit-panel 1200 80) -lt 60 ]"
expect "Fit to steel is lit, Fit to nylon is not" \
    "[ $(brightness fit-panel 445 250) -gt $(( $(brightness fit-panel 550 250) + 20 )) ]"
click "${length_at_10s[@]}"

# The player first, then Record: the take hears the guitar from its start.
session_start player jack-play -c 2 -u -n pair "$HOME/pair.wav"
wait_for_port "pair:out_1"
jack_connect pair:out_1 Tambrel:in_1
click "${record_button[@]}"
sleep 4
shot fit-recording
# A third of the take in, the progress slot fills copper from its left:
# one input is enough, no microphone is asked for.
read -r red _ blue <<< "$(pixel fit-recording 340 545)"
expect "the one-input take records" "[ $red -gt $(( blue + 50 )) ]"

images="$XDG_CONFIG_HOME/Corvane/Images"
for _ in $(seq 1 40); do
    [ -f "$images/My guitar.wav" ] && break
    sleep 1
    click "${save_button[@]}"                 # does nothing until the image is fitted
done
shot fitted
expect "the fitted image was saved into the Images folder" "[ -f '$images/My guitar.wav' ]"
"$check" image "$images/My guitar.wav"
