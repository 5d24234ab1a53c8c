#!/usr/bin/env bash
# Drives the standalone app with real mouse clicks and keys under a virtual
# X server: opens the presets sidebar, picks the "Gritty Voss" factory
# preset, closes the sidebar with a click beside it, opens and closes the
# audio settings, drags a stage knob (its value shows beside it while it
# moves) and the IMAGE knob, closes the sidebar with Escape, and saves a preset twice under one
# name (the second save asks before replacing it). In the voicing panel it
# chooses the nylon-string image, tries an image that is not a WAV file
# (refused, with the reason, and the nylon image stays), saves a preset with
# the nylon image and, after a restart, loads it again. Each step is checked
# on a screenshot of the window, or on the files.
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
mkdir -p "$XDG_CONFIG_HOME/Corvane/Images"     # a body image that is not a WAV file
echo "not a wav" > "$XDG_CONFIG_HOME/Corvane/Images/broken.wav"
session_start app "$app"
app_pid=$last_pid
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

# A stage knob has no text box: while it is dragged its value shows beside it.
shot before-drag
xdotool mousemove --window "$window" 676 214 mousedown 1
for step in 1 2 3 4 5 6; do xdotool mousemove_relative -- 0 -6; sleep 0.1; done
sleep 0.5
shot dragging
xdotool mouseup 1
xdotool mousemove --window "$window" 100 450  # away, so no tooltip shows there either
sleep 1.2
shot after-drag
changed() { compare -metric AE -extract "$3" "$SHOTS/$1.png" "$SHOTS/$2.png" null: 2>&1 || true; }
readout_area=60x50+742+185                  # right of the INPUT knob, left of PIEZO / MIC
expect "a value readout shows beside the knob while it moves" "[ $(changed before-drag dragging $readout_area) -gt 200 ]"
expect "the readout goes once the knob is let go" "[ $(changed before-drag after-drag $readout_area) -lt 50 ]"

# The IMAGE knob in the footer turns the body image up: its value changes.
shot image-before
xdotool mousemove --window "$window" 1080 835 mousedown 1
for step in 1 2 3 4 5; do xdotool mousemove_relative -- 0 -6; sleep 0.1; done
xdotool mouseup 1
xdotool mousemove --window "$window" 100 450
sleep 1
shot image-after
expect "the IMAGE knob's value moved" "[ $(changed image-before image-after 80x18+1040+872) -gt 30 ]"

# Escape closes an overlay.
click 48 35
shot presets-again
expect "the sidebar is open" "[ $(brightness presets-again 1200 450) -lt $(( card * 3 / 4 )) ]"
xdotool windowfocus --sync "$window" key Escape
sleep 0.7
shot escaped
expect "Escape closed the sidebar" "[ $(brightness escaped 1200 450) -gt $(( card * 3 / 4 )) ]"

# Return in the name field saves; saving under a name that exists asks first.
presets="$XDG_CONFIG_HOME/Corvane/Presets"
[ -d "$presets" ] || presets="$HOME/.config/Corvane/Presets"
save_as() { click 800 661; xdotool key ctrl+a; xdotool type --delay 40 "$1"; xdotool key Return; sleep 1; }
click 48 35
save_as "Mine"
expect "Return saved the preset" "[ -f '$presets/Mine.xml' ]"
echo "<!-- marked -->" >> "$presets/Mine.xml"   # a save over it would drop the mark
first=$(md5sum < "$presets/Mine.xml")
save_as "Mine?"                                # the same file once the name is cleaned
question=$(timeout 10 xdotool search --sync --onlyvisible --name "^Replace preset\$" 2>/dev/null | head -n 1 || true)
expect "saving over \"Mine\" asks first" "[ -n '$question' ]"
xdotool windowfocus --sync "$question" key Escape
sleep 0.7
expect "a preset not agreed to be replaced is kept as it was" "[ '$(md5sum < "$presets/Mine.xml")' = '$first' ]"

# The voicing panel: the nylon-string image, then a file that cannot play.
xdotool key Escape                              # (the question is answered; the sidebar may still be open)
sleep 0.5
click 100 450
click 1426 36                                   # VOICING
shot voicing
expect "the voicing panel covers the editor" "[ $(brightness voicing 1200 80) -lt $(brightness board 1200 80) ]"
steel_dot=(483 323) nylon_dot=(483 357) lamp=(471 674)
expect "the steel-string image is marked as playing" "[ $(brightness voicing "${steel_dot[@]}") -gt $(( $(brightness voicing "${nylon_dot[@]}") + 30 )) ]"
click 623 357                                   # "Nylon strings (built-in)"
shot nylon
expect "the nylon-string image is marked as playing" "[ $(brightness nylon "${nylon_dot[@]}") -gt $(( $(brightness nylon "${steel_dot[@]}") + 30 )) ]"
click 623 419                                   # broken.wav in the Images folder
shot refused
read -r red green _ <<< "$(pixel refused "${lamp[@]}")"
expect "a file that cannot play lights the message lamp red" "[ $red -gt $(( green + 60 )) ]"
expect "and the nylon-string image goes on playing" "[ $(brightness refused "${nylon_dot[@]}") -gt $(( $(brightness refused "${steel_dot[@]}") + 30 )) ]"
xdotool windowfocus --sync "$window" key Escape
sleep 0.7

# A preset saved with the nylon image brings it back after a restart.
click 48 35
save_as "Nylon set"                            # (over the name a declined save left in the field)
expect "the preset names the body image it was saved with" "grep -q 'bodyImage=\"built-in:nylon\"' '$presets/Nylon set.xml'"
close_window
for _ in $(seq 1 100); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.1; done
session_start app "$app"
app_pid=$last_pid
wait_for_editor_window
click 1426 36
click 623 323                                   # back to the steel strings
xdotool windowfocus --sync "$window" key Escape
sleep 0.5
click 48 35
shot presets-after-restart
click 760 523                                   # "Nylon set", the second of my presets
click 100 450
click 1426 36
shot restored
expect "the preset brought the nylon-string image back after the restart" "[ $(brightness restored "${nylon_dot[@]}") -gt $(( $(brightness restored "${steel_dot[@]}") + 30 )) ]"
