#!/usr/bin/env bash
# Drives the standalone app with real mouse clicks under a virtual X server:
# opens the presets sidebar, picks the "Gritty Voss" factory preset, closes
# the sidebar with a click beside it, opens and closes the audio settings.
# Each step is checked on a screenshot of the window.
#   standalone_clicks.sh APP [SCREENSHOT_DIR]   (keeps the screenshots when a folder is given)
set -euo pipefail
app="$1"
keep="${2:-}"

home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export HOME="$home" XDG_CONFIG_HOME="$home/.config" SHOTS="${keep:-$home/shots}"
mkdir -p "$SHOTS"

xvfb-run -a -s "-screen 0 1920x1080x24" bash -c '
set -euo pipefail
"$0" >"$HOME/app.log" 2>&1 &
pid=$!
trap "kill $pid 2>/dev/null || true" EXIT

# The window is made again when the editor switches it to the system title
# bar at its first timer tick: look for it once that has happened.
find_window() {
    for id in $(xdotool search --name "^Tambrel\$" 2>/dev/null || true); do
        width=$(xdotool getwindowgeometry "$id" 2>/dev/null | sed -n "s/.*Geometry: \([0-9]*\)x.*/\1/p")
        if [ "${width:-0}" -ge 1600 ]; then echo "$id"; fi
    done | tail -n 1
}
window=""
for _ in $(seq 1 60); do
    window=$(find_window)
    [ -n "$window" ] && break
    sleep 0.5
done
[ -n "$window" ] || { echo "no Tambrel window of the editor'"'"'s size"; cat "$HOME/app.log"; exit 1; }
sleep 2
window=$(find_window)
# Without a window manager the window keeps the size it had with its own
# title bar; bring the editor back to its 1600 x 900, where the clicks aim.
xdotool windowsize "$window" 1600 900
sleep 1

# Editor pixel (x, y) of a screenshot of the window.
shot() { timeout 20 import -window "$window" "$SHOTS/$1.png"; }
pixel() { convert "$SHOTS/$1.png" -format "%[fx:int(255*r)] %[fx:int(255*g)] %[fx:int(255*b)]" -crop "1x1+$2+$3" info:; }
brightness() { set -- $(pixel "$@"); echo $(( ($1 + $2 + $3) / 3 )); }
click() { xdotool mousemove --window "$window" "$1" "$2" click 1; sleep 0.7; }
expect() { if ! eval "$2"; then echo "FAILED: $1"; cat "$HOME/app.log"; exit 1; fi; echo "ok: $1"; }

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
' "$app"
