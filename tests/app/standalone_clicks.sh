#!/usr/bin/env bash
# Drives the standalone app with real mouse clicks under a virtual X server:
# opens the presets sidebar, picks the "Gritty Voss" factory preset, closes
# the sidebar with a click beside it, opens and closes the audio settings.
# Each step is checked on a screenshot of the window.
#   standalone_clicks.sh APP [SCREENSHOT_DIR]   (keeps the screenshots when a folder is given)
set -euo pipefail
app="$1"
keep="${2:-}"
here=$(cd "$(dirname "$0")" && pwd)
[ -z "$keep" ] || keep=$(mkdir -p "$keep" && cd "$keep" && pwd)
# shellcheck source=tests/app/app_session.sh
source "$here/app_session.sh"
session_begin
SHOTS="${keep:-$HOME/shots}"

start_virtual_display
session_start app "$app"
wait_for_editor_window

shot board
led_off=$(brightness board 685 513)
card=$(brightness board 1200 450)

click 48 35                                   # the presets button
shot presets
expect "the sidebar dims the editor" "[ $(brightness presets 1200 450) -lt $(( card * 3 / 4 )) ]"

click 794 374                                 # "Gritty Voss", the fourth factory preset
click 100 450                                 # beside the panel: closes it
shot preset-applied
expect "the sidebar is closed again" "[ $(brightness preset-applied 1200 450) -gt $(( card * 3 / 4 )) ]"
expect "the preset switched the acoustic chain on (its LED is lit)" "[ $(brightness preset-applied 685 513) -gt $(( led_off + 60 )) ]"

click 1541 36                                 # the settings button
shot settings
expect "the settings overlay covers the editor" "[ $(brightness settings 1200 450) -lt $(( card * 3 / 4 )) ]"
click 100 450
shot settings-closed
expect "the settings overlay is closed again" "[ $(brightness settings-closed 1200 450) -gt $(( card * 3 / 4 )) ]"
