#!/usr/bin/env bash
# The standalone app on a JACK server, end to end, as a guitarist uses it:
#  1. a private JACK server with its dummy back-end (48 kHz, 256 frames) and
#     the app under a virtual X server, its audio settings on JACK;
#  2. a click on the "Acoustic" footswitch, then a guitar-like tone played into
#     the app's input by one JACK client while another records the input and
#     both outputs: the outputs must match tambrel-render on the same input
#     with the same setting;
#  3. while the tone plays, clicks on the recorder's record and stop buttons:
#     a 24-bit WAV of what the outputs played must land in the recordings folder;
#  4. the app is closed as its close button closes it, and started again: the
#     state it saves on that second exit must hold the same parameters.
#   standalone_jack.sh APP TAMBREL_RENDER
# Exit status 77 (skipped) only when jackd cannot run on this machine.
set -euo pipefail
app="$1"
render="$2"
here=$(cd "$(dirname "$0")" && pwd)
check="$here/audio_check.py"
# shellcheck source=tests/app/app_session.sh
source "$here/app_session.sh"
session_begin

export JACK_DEFAULT_SERVER="tambrel-test-$$" JACK_NO_START_SERVER=1 JACK_NO_AUDIO_RESERVATION=1
start_jack_server

# Editor pixels at 1600 x 900 (source/editor/EditorLayout.cpp,
# source/ui/AdvancedRecorderPanel.cpp): the "Acoustic" footswitch and its LED;
# the recorder panel at (151, 207) with its record and stop buttons.
acoustic_switch=(685 571)
acoustic_led=(685 513)
record_button=(219 457)
stop_button=(469 457)

# The app's settings: JACK, the guitar on the first input, both outputs.
write_jack_settings 1

start_virtual_display

start_app_on_jack() {
    session_start app "$app"
    app_pid=$last_pid
    wait_for_editor_window
    wait_for_port "Tambrel:out_2"
}

# --- first run: the acoustic chain on, the tone through, a recording -------
"$check" tone "$HOME/tone.wav"
start_app_on_jack

shot board
led_off=$(brightness board "${acoustic_led[@]}")
click "${acoustic_switch[@]}"
shot acoustic-on
expect "the Acoustic footswitch lights its LED" "[ $(brightness acoustic-on "${acoustic_led[@]}") -gt $(( led_off + 60 )) ]"

tone_through_the_app() {
    rm -rf "$HOME/Tambrel Recordings"
    start_tone_through Tambrel:in_1 Tambrel:out_1 Tambrel:out_2
    # The tone's notes sound from 1 s to 7 s: record from about 2.5 s to 5 s.
    sleep 2.5
    click "${record_button[@]}"
    sleep 2.5
    click "${stop_button[@]}"
    wait "$capture_pid"

    "$check" take-input "$HOME/capture.wav" "$HOME/tone.wav" "$HOME/input.wav" || return "$player_fell_behind"
    "$render" --block 256 --set bypass=true "$HOME/input.wav" "$HOME/render.wav" >/dev/null
    # The same compiled processor on the same 256-sample blocks of the same
    # input, after silence on both sides: the outputs agree to the last bit
    # (measured). The bound, -120 dBFS, leaves room for floating-point details
    # of the audio thread (denormals) and is still far below a lost, repeated
    # or differently processed period, which shows as 1e-3 or more.
    "$check" compare "$HOME/capture.wav" "$HOME/render.wav" 1e-6 || return 1

    local recordings=("$HOME/Tambrel Recordings"/recording_*.wav)
    expect "one recording in the recordings folder" "[ ${#recordings[@]} -eq 1 ] && [ -f \"${recordings[0]}\" ]"
    "$check" recording "${recordings[0]}" "$HOME/capture.wav"
}
with_xrun_retries tone_through_the_app

quit_app
first_state=$("$check" state "$XDG_CONFIG_HOME/Tambrel.settings" bypass=1)

# --- second run: the saved state comes back --------------------------------
start_app_on_jack
shot restarted
expect "the Acoustic footswitch is still on after a restart" "[ $(brightness restarted "${acoustic_led[@]}") -gt $(( led_off + 60 )) ]"
quit_app
second_state=$("$check" state "$XDG_CONFIG_HOME/Tambrel.settings" bypass=1)
expect "the second run saved the parameters the first one left" "[ \"$first_state\" = \"$second_state\" ]"
