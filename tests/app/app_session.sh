# Shared by the tests that run Tambrel under a virtual X server or on a JACK
# server (sourced, not run). `session_begin` makes a temporary HOME; every
# process started through `session_start` is stopped, newest first, and the
# HOME removed when the script exits, however it exits (KEEP_SESSION_HOME=1
# keeps the HOME, with the logs, captures and screenshots, and prints where).
#
#   session_begin                 temporary HOME, XDG_CONFIG_HOME and cleanup
#   session_start NAME CMD...     runs CMD in the background, output in $HOME/NAME.log
#   session_stop PID              asks a process to end (TERM), then makes it (KILL)
#   start_virtual_display         an Xvfb of 1920 x 1080 on a free display
#   wait_for_editor_window        sets $window once the editor shows at 1600 x 900
#   shot NAME, pixel, brightness, click X Y, expect TEXT CONDITION
#   close_window                  asks the window to close, as its close button does
#   start_jack_server             a private JACK server (dummy back-end, 48 kHz, 256
#                                 frames) named by $JACK_DEFAULT_SERVER; exits 77 when
#                                 jackd cannot run here
#   quit_app                      closes the app's window, fails unless $app_pid quits
#   without_audio_devices         no sound card for ALSA, no JACK server by the app's name
#   write_jack_settings INPUTS   the app's settings: JACK, the inputs as a mask ("1", "11")
#   wait_for_port REGEX           waits until a JACK port's full name matches REGEX
#   start_tone_through IN OUT1 OUT2
#                                 plays $HOME/tone.wav into the JACK port IN and records
#                                 it with OUT1 and OUT2 for 9 s into $HOME/capture.wav;
#                                 returns at once: wait for $capture_pid
#   with_xrun_retries FUNCTION    runs FUNCTION (a pass of the tone and its checks,
#                                 returning non-zero when a check fails) again, up to
#                                 three times, when the JACK server reported an xrun
#                                 during a failed pass

session_pids=()

session_begin() {
    session_home=$(mktemp -d)
    export HOME="$session_home" XDG_CONFIG_HOME="$session_home/.config"
    mkdir -p "$XDG_CONFIG_HOME"
    trap session_end EXIT
    trap 'exit 130' INT TERM
}

session_end() {
    local status=$? i
    trap - EXIT
    for (( i = ${#session_pids[@]} - 1; i >= 0; i-- )); do
        session_stop "${session_pids[i]}"
    done
    if [ -n "${KEEP_SESSION_HOME:-}" ]; then echo "kept $session_home"; else rm -rf "$session_home"; fi
    exit "$status"
}

session_start() {
    local name="$1"
    shift
    "$@" >"$HOME/$name.log" 2>&1 &
    last_pid=$!
    session_pids+=("$last_pid")
}

session_stop() {
    local pid="$1" _
    # Only a child of this script: the number of one that ended long ago may
    # belong to another process by now.
    [ "$(ps -o ppid= -p "$pid" 2>/dev/null | tr -d ' ')" = "$$" ] || return 0
    kill "$pid" 2>/dev/null || return 0
    for _ in $(seq 1 50); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    kill -KILL "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
}

start_virtual_display() {
    local number="" _
    session_start xvfb Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp -noreset 3>"$HOME/display"
    for _ in $(seq 1 100); do
        number=$(cat "$HOME/display" 2>/dev/null || true)
        [ -n "$number" ] && break
        sleep 0.1
    done
    [ -n "$number" ] || { echo "Xvfb did not start:"; cat "$HOME/xvfb.log"; exit 1; }
    export DISPLAY=":$number"
    # A desktop's window manager creates the atoms of the close request; the
    # app looks them up (without creating them) when it opens its window.
    /usr/bin/python3 -c 'from Xlib import display
d = display.Display()
for name in ("WM_PROTOCOLS", "WM_DELETE_WINDOW", "WM_TAKE_FOCUS", "_NET_WM_PING"):
    d.intern_atom(name)
d.flush()'
}

# The window is made again when the editor switches it to the system title
# bar at its first timer tick: look for it once that has happened.
find_editor_window() {
    local id width
    for id in $(xdotool search --name "^Tambrel\$" 2>/dev/null || true); do
        width=$(xdotool getwindowgeometry "$id" 2>/dev/null | sed -n "s/.*Geometry: \([0-9]*\)x.*/\1/p")
        if [ "${width:-0}" -ge 1600 ]; then echo "$id"; fi
    done | tail -n 1
}

# Waits for the editor's window of the app started as `app` (see session_start)
# and brings it to the editor's 1600 x 900, where the clicks aim: without a
# window manager the window keeps the size it had with its own title bar.
wait_for_editor_window() {
    local _
    window=""
    for _ in $(seq 1 60); do
        window=$(find_editor_window)
        [ -n "$window" ] && break
        sleep 0.5
    done
    [ -n "$window" ] || { echo "no Tambrel window of the editor's size"; cat "$HOME/app.log"; exit 1; }
    sleep 2
    window=$(find_editor_window)
    xdotool windowsize "$window" 1600 900
    sleep 1
}

# Screenshots go to $SHOTS (default $HOME/shots); pixels are editor pixels.
shot() { mkdir -p "${SHOTS:=$HOME/shots}"; timeout 20 import -window "$window" "$SHOTS/$1.png"; }
pixel() { convert "$SHOTS/$1.png" -format "%[fx:int(255*r)] %[fx:int(255*g)] %[fx:int(255*b)]" -crop "1x1+$2+$3" info:; }
# shellcheck disable=SC2046  # the three channel values, split on purpose
brightness() { set -- $(pixel "$@"); echo $(( ($1 + $2 + $3) / 3 )); }
click() { xdotool mousemove --window "$window" "$1" "$2" click 1; sleep 0.7; }
expect() {
    if ! eval "$2"; then
        echo "FAILED: $1"
        cat "$HOME/app.log"
        exit 1
    fi
    echo "ok: $1"
}

# What a window manager sends when the close button is pressed
# (WM_DELETE_WINDOW): the app saves its state and quits as it would for a user.
close_window() {
    /usr/bin/python3 - "$window" <<'EOF'
import sys
from Xlib import X, display
from Xlib.protocol import event
d = display.Display()
w = d.create_resource_object("window", int(sys.argv[1]))
protocols, delete = d.intern_atom("WM_PROTOCOLS"), d.intern_atom("WM_DELETE_WINDOW")
w.send_event(event.ClientMessage(window=w, client_type=protocols, data=(32, [delete, X.CurrentTime, 0, 0, 0])), event_mask=X.NoEventMask)
d.flush()
EOF
}

start_jack_server() {
    if ! command -v jackd >/dev/null; then
        echo "SKIPPED: jackd is not installed (scripts/setup.sh installs jackd2)"
        exit 77
    fi
    # Real-time scheduling where the machine grants it (jackd runs on without
    # it, with a warning, where it does not).
    session_start jackd jackd -n "$JACK_DEFAULT_SERVER" --realtime -d dummy -r 48000 -p 256
    local server_pid=$last_pid _
    for _ in $(seq 1 100); do
        [ "$(jack_wait -c 2>/dev/null)" = running ] && return 0
        kill -0 "$server_pid" 2>/dev/null || break
        sleep 0.1
    done
    echo "SKIPPED: jackd cannot run on this machine:"
    cat "$HOME/jackd.log"
    exit 77
}

# Asks the app ($app_pid) to close, as its close button does, and fails the
# test when it has not quit within 10 s.
quit_app() {
    close_window
    for _ in $(seq 1 100); do
        kill -0 "$app_pid" 2>/dev/null || return 0
        sleep 0.1
    done
    echo "FAILED: the app did not quit when its window was closed"
    exit 1
}

# No audio device at all: ALSA finds no sound card, and no JACK server runs
# under the name the app would look for.
without_audio_devices() {
    printf '' >"$HOME/empty-alsa.conf"
    export ALSA_CONFIG_PATH="$HOME/empty-alsa.conf"
    export JACK_DEFAULT_SERVER="tambrel-absent-$$" JACK_NO_START_SERVER=1
}

# The app's settings file, as its audio settings would leave them: JACK at
# 48 kHz and 256 frames, both outputs, and the inputs given as a channel mask
# ("1": the guitar on the first; "11": the first two).
write_jack_settings() {
    cat >"$XDG_CONFIG_HOME/Tambrel.settings" <<EOF
<?xml version="1.0" encoding="UTF-8"?>
<PROPERTIES>
  <VALUE name="audioSetup">
    <DEVICESETUP deviceType="JACK" audioOutputDeviceName="system" audioInputDeviceName="system"
                 audioDeviceRate="48000.0" audioDeviceBufferSize="256"
                 audioDeviceInChans="$1" audioDeviceOutChans="11"/>
  </VALUE>
  <VALUE name="shouldMuteInput" val="0"/>
</PROPERTIES>
EOF
}

wait_for_port() {
    local _
    for _ in $(seq 1 100); do
        jack_lsp 2>/dev/null | grep -x "$1" >/dev/null && return 0
        sleep 0.1
    done
    echo "FAILED: no JACK port $1; the ports are:"
    jack_lsp
    exit 1
}

start_tone_through() {
    local input="$1" output1="$2" output2="$3" recorder
    # The recorder stops by itself after 9 s, which hold the tone (7 s) and
    # the player's start; the player starts once the recorder runs.
    session_start capture jack-record -n 3 -t 9 "$HOME/capture.wav"
    # shellcheck disable=SC2034  # the caller waits for it
    capture_pid=$last_pid
    wait_for_port 'jack-record[^:]*:in_3'
    recorder=$(jack_lsp | sed -n 's/^\(jack-record[^:]*\):in_1$/\1/p')
    # Zero-order hold: the player's sample-rate converter passes the samples
    # unchanged at equal rates (its default sinc filter would not).
    session_start player jack-play -c 3 -u -n tone "$HOME/tone.wav"
    wait_for_port "tone:out_1"
    jack_connect tone:out_1 "$input"
    jack_connect tone:out_1 "$recorder:in_1"
    jack_connect "$output1" "$recorder:in_2"
    jack_connect "$output2" "$recorder:in_3"
}

xrun_count() { grep -c "XRun" "$HOME/jackd.log" || true; }

# A pass returns this when the test's own player did not deliver the tone
# intact (its disk thread fell behind on a busy machine): no fault of the
# program under test, so the pass is repeated as after xruns.
player_fell_behind=75

with_xrun_retries() {
    local attempt before status
    for attempt in 1 2 3; do
        before=$(xrun_count)
        status=0
        "$1" || status=$?
        [ "$status" -eq 0 ] && return 0
        # Without real-time scheduling on a busy machine a client can miss
        # its period; the host then skips or repeats a block, and no sample
        # comparison can hold. That is the machine, not the program: once more.
        if [ "$status" -eq "$player_fell_behind" ]; then
            echo "the test's player did not deliver the tone intact during pass $attempt; trying again"
            continue
        fi
        if [ "$(xrun_count)" -eq "$before" ]; then
            exit 1
        fi
        echo "the JACK server reported $(( $(xrun_count) - before )) xruns during pass $attempt; trying again"
    done
    echo "FAILED: xruns or a player falling behind in three passes: this machine is too busy for the test"
    exit 1
}
