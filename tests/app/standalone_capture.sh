#!/usr/bin/env bash
# A body image made in the standalone app, by mouse, on a private JACK
# server (dummy back-end) with a JACK player feeding plucked strings:
# - microphone: a two-input source, input 1 the strings and input 2 the same
#   through a body-like colour, 3 ms later; the image is computed from both;
# - fit: the app's one input (no microphone); "Fit to steel" chooses the
#   steel-string acoustic and the image is fitted to it.
# The voicing panel's "Capture your guitar" button opens the capture panel;
# the length goes to 10 s, Record runs the take, and Save puts the image into
# the Images folder, where it must be a mono image of 4096 finite taps at
# 48 kHz.
#   standalone_capture.sh APP microphone|fit [SCREENSHOT_DIR]   (keeps the screenshots when a folder is given)
# Exit status 77 (skipped) only when jackd cannot run on this machine.
set -euo pipefail
app="$1"
mode="$2"
keep="${3:-}"
case "$mode" in microphone|fit) ;; *) echo "mode must be microphone or fit, got '$mode'" >&2; exit 2 ;; esac
here=$(cd "$(dirname "$0")" && pwd)
check="$here/audio_check.py"
[ -z "$keep" ] || keep=$(mkdir -p "$keep" && cd "$keep" && pwd)
# shellcheck source=tests/app/app_session.sh
source "$here/app_session.sh"
session_begin
SHOTS="${keep:-$HOME/shots}"

export JACK_DEFAULT_SERVER="tambrel-$mode-$$" JACK_NO_START_SERVER=1 JACK_NO_AUDIO_RESERVATION=1
start_jack_server

# Editor pixels at 1600 x 900 (source/ui/VoicingPanel.cpp, CapturePanel.cpp,
# CaptureSourceSelector.cpp).
voicing_button=(1426 36)
capture_button=(1023 215)
fit_to_steel=(486 241)
length_at_10s=(330 463)
record_button=(486 508)
save_button=(1007 666)

# The app's settings: JACK, both outputs on, and both inputs (microphone) or
# the first alone (fit).
if [ "$mode" = microphone ]; then write_jack_settings 11; else write_jack_settings 1; fi

# The pair's first channel is the pickup, its second the microphone.
"$check" capture-pair "$HOME/pair.wav"
start_virtual_display
session_start app "$app"
wait_for_editor_window
if [ "$mode" = microphone ]; then wait_for_port "Tambrel:in_2"; else wait_for_port "Tambrel:in_1"; fi

click "${voicing_button[@]}"
click "${capture_button[@]}"
if [ "$mode" = fit ]; then click "${fit_to_steel[@]}"; fi
shot "$mode-panel"
expect "the capture panel covers the editor" "[ $(brightness "$mode-panel" 1200 80) -lt 60 ]"
if [ "$mode" = fit ]; then
    expect "Fit to steel is lit, Fit to nylon is not" \
        "[ $(brightness fit-panel 445 250) -gt $(( $(brightness fit-panel 550 250) + 20 )) ]"
fi
click "${length_at_10s[@]}"

# The player first, then Record: the take hears the guitar from its start.
session_start player jack-play -c 2 -u -n pair "$HOME/pair.wav"
wait_for_port "pair:out_2"
jack_connect pair:out_1 Tambrel:in_1
if [ "$mode" = microphone ]; then jack_connect pair:out_2 Tambrel:in_2; fi
click "${record_button[@]}"
sleep 4
shot "$mode-recording"
if [ "$mode" = fit ]; then
    # A third of the take in, the progress slot fills copper from its left:
    # one input is enough, no microphone is asked for.
    read -r red _ blue <<< "$(pixel fit-recording 340 545)"
    expect "the one-input take records" "[ $red -gt $(( blue + 50 )) ]"
fi

images="$XDG_CONFIG_HOME/Corvane/Images"
for _ in $(seq 1 40); do
    [ -f "$images/My guitar.wav" ] && break
    sleep 1
    click "${save_button[@]}"                 # does nothing until the image is made
done
shot "$mode-saved"
expect "the image was saved into the Images folder" "[ -f '$images/My guitar.wav' ]"
"$check" image "$images/My guitar.wav"
