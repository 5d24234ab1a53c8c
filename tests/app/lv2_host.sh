#!/usr/bin/env bash
# The LV2 plug-in in third-party hosts built on lilv, the LV2 host library:
#  1. lv2info must list one audio input and two audio outputs;
#  2. jalv, the reference LV2 host, runs it on a private JACK server with its
#     dummy back-end (48 kHz, 256 frames) while JACK clients play a guitar-like
#     tone into it and record its input and outputs: with the plug-in's
#     default parameters the outputs must match tambrel-render on that input.
#   lv2_host.sh BUNDLE TAMBREL_RENDER     (BUNDLE: the built Tambrel.lv2 folder)
# Exit status 77 (skipped) only when jackd cannot run on this machine.
set -euo pipefail
bundle="$1"
render="$2"
here=$(cd "$(dirname "$0")" && pwd)
check="$here/audio_check.py"
uri="https://tambrel.audio/plugins/tambrel"
# shellcheck source=tests/app/app_session.sh
source "$here/app_session.sh"
session_begin

# Hosts look for bundles in the folders of LV2_PATH: here only the one built.
mkdir -p "$HOME/lv2"
ln -s "$(cd "$bundle" && pwd)" "$HOME/lv2/Tambrel.lv2"
export LV2_PATH="$HOME/lv2"

lv2info "$uri" >"$HOME/lv2info.txt" 2>"$HOME/lv2info.log" || { cat "$HOME/lv2info.log"; echo "FAILED: lv2info does not find $uri"; exit 1; }
# Each port is a "Port N:" line followed by its types.
audio_ports=$(awk 'function done() { if (audio) n[direction]++; audio = 0; direction = "" }
                   /^\tPort [0-9]+:/     { done() }
                   /lv2core#AudioPort/  { audio = 1 }
                   /lv2core#InputPort/  { direction = "in" }
                   /lv2core#OutputPort/ { direction = "out" }
                   END { done(); printf "%d in, %d out", n["in"], n["out"] }' "$HOME/lv2info.txt")
expect "lv2info lists one audio input and two audio outputs ($audio_ports)" "[ \"$audio_ports\" = '1 in, 2 out' ]"
# The maintainer's address and homepage are real links, not the bundle's own
# files, and the one preset has a name.
expect "an author address (mailto:)" "grep -q 'Author Email: *mailto:[^@ ]*@' \"$HOME/lv2info.txt\""
expect "an author homepage (https:)" "grep -q 'Author Homepage: *https://' \"$HOME/lv2info.txt\""
expect "the preset is named Default" "grep -A1 'Presets:' \"$HOME/lv2info.txt\" | grep -c '^[[:space:]]*Default\$' >/dev/null"

export JACK_DEFAULT_SERVER="tambrel-test-$$" JACK_NO_START_SERVER=1 JACK_NO_AUDIO_RESERVATION=1
start_jack_server

# jalv reads commands from its standard input and quits at its end: a pipe
# held open by this script until the run is over.
mkfifo "$HOME/jalv-commands"
# shellcheck disable=SC2016  # expanded by the inner shell
session_start jalv bash -c 'exec jalv -x -n tambrel "$0" <"$1"' "$uri" "$HOME/jalv-commands"
jalv_pid=$last_pid
exec 7>"$HOME/jalv-commands"
wait_for_port "tambrel:audio_out_2"

"$check" tone "$HOME/tone.wav"
tone_through_jalv() {
    start_tone_through tambrel:audio_in_1 tambrel:audio_out_1 tambrel:audio_out_2
    wait "$capture_pid"
    "$check" take-input "$HOME/capture.wav" "$HOME/tone.wav" "$HOME/input.wav" || return "$player_fell_behind"
    "$render" --block 256 "$HOME/input.wav" "$HOME/render.wav" >/dev/null
    # The plug-in and tambrel-render run the same processor on the same
    # blocks: equal to the last bit (measured); the bound is the app test's.
    "$check" compare "$HOME/capture.wav" "$HOME/render.wav" 1e-6
}
with_xrun_retries tone_through_jalv
exec 7>&-
session_stop "$jalv_pid"
