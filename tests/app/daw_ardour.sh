#!/usr/bin/env bash
# Both plug-ins in a digital audio workstation: Debian's Ardour, headless
# (ardour7-lua, its dummy audio back-end). At 44.1, 48 and 96 kHz, a session
# with one track per format, each holding Tambrel:
#  1. 13 parameters set through the host, the guitar bounced through the
#     plug-in: both outputs equal tambrel-render's (same settings, same
#     8192-frame blocks) to the last bit, and the host shows the values set
#     (and, for VST3, the defaults of the rest);
#  2. the session saved and reopened: the same again;
#  3. at 48 kHz, the body image at 60 % through the host: within 1e-4;
#  4. the plug-in bypassed by the host: the guitar on both outputs.
#   daw_ardour.sh LV2_BUNDLE VST3_BUNDLE TAMBREL_RENDER
# Exit status 77 (skipped) when Ardour is not installed (scripts/setup.sh installs it).
set -euo pipefail
lv2_bundle="$1"
vst3_bundle="$2"
render="$3"
here=$(cd "$(dirname "$0")" && pwd)
check="$here/ardour_check.py"
lua="$here/ardour_session.lua"
# shellcheck source=tests/app/app_session.sh
source "$here/app_session.sh"

if ! command -v ardour7-lua >/dev/null; then
    echo "SKIPPED: Ardour is not installed (scripts/setup.sh installs ardour)"
    exit 77
fi
session_begin
# The plug-ins open an X display when Ardour loads them; without DISPLAY
# JUCE tries :0, which may be another test's virtual display, and the plug-in
# (and Ardour with it) dies when that display goes away. A display of its own
# lives as long as the test.
start_virtual_display

# Headless Ardour finds LV2 bundles through LV2_PATH, and VST3 ones only in
# its plug-in cache, which its scanner fills.
mkdir -p "$HOME/lv2" "$HOME/.vst3"
ln -s "$(cd "$lv2_bundle" && pwd)" "$HOME/lv2/Tambrel.lv2"
ln -s "$(cd "$vst3_bundle" && pwd)" "$HOME/.vst3/Tambrel.vst3"
export LV2_PATH="$HOME/lv2"
LD_LIBRARY_PATH=/usr/lib/ardour7 /usr/lib/ardour7/ardour-vst3-scanner -f "$HOME/.vst3/Tambrel.vst3" \
    >"$HOME/vst3-scan.log" 2>&1 || { cat "$HOME/vst3-scan.log"; echo "FAILED: Ardour's scanner refuses the VST3 bundle"; exit 1; }

# The capo and the body image are left out: the shifter's state depends on how
# long the plug-in has run, the convolution's rounding on where the blocks
# fall. The gate stays at its default (-70 dB), which the host must show too.
settings=(inputGain=3 outputGain=-2 bypass=1 attack=0.3 body=0.7 brilliance=0.4 air=0.6
          reverbOn=1 piezoMic=1 eq_1k=3 eq_vol=-1.5 comp_amount=40 doubler_spread=30)
"$render" --list-params >"$HOME/params.txt"
host_settings=()
for track in lv2 vst3; do
    mapfile -t -O "${#host_settings[@]}" host_settings < <("$check" host-settings "$HOME/params.txt" "$track" "${settings[@]}")
done
render_settings=()
for setting in "${settings[@]}"; do render_settings+=(--set "$setting"); done

# ardour OUT STEP ARGS...: one step of ardour_session.lua, what it prints in
# OUT, Ardour's chatter in ardour.log; both shown when the step fails.
ardour() {
    local out="$1" status=0
    shift
    timeout 120 ardour7-lua "$lua" "$@" >"$out" 2>>"$HOME/ardour.log" || status=$?
    if [ "$status" -ne 0 ]; then
        tail -n 30 "$HOME/ardour.log"
        grep -v '^value ' "$out" || true
        echo "FAILED: ardour7-lua $1 ended with status $status"
        exit 1
    fi
}
# The host shows the values set, and the gate's default, for VST3. Ardour 7
# keeps an LV2 plug-in's parameters (patch properties, as JUCE's LV2 wrapper
# has them) at what it set itself in the running session and 0 otherwise: it
# neither reads their defaults nor, without a plug-in window, the values the
# plug-in reports. For LV2 the live session's values are checked.
shows_values() {
    local values="$1" take="$2" track expected=()
    for track in lv2 vst3; do
        [ "$track" = lv2 ] && [ "$take" != live ] && continue
        mapfile -t expected < <(printf '%s\n' "${host_settings[@]}" | sed -n "s/^$track://p")
        [ "$track" = vst3 ] && expected+=("Gate=0.3")
        "$check" values "$values" "$track" "${expected[@]}"
    done
}

for rate in 44100 48000 96000; do
    name="s$rate"
    dir="$HOME/$name"
    audio="$dir/interchange/$name/audiofiles"
    echo "== $rate Hz"
    ardour "$HOME/create-$rate.txt" create "$dir" "$name" "$rate"
    "$check" tone "$rate" "$HOME/guitar-$rate.wav"
    "$check" add-region "$dir" "$name" "$HOME/guitar-$rate.wav" lv2 vst3
    frames=$(/usr/bin/python3 -c "import sys, scipy.io.wavfile as w; print(len(w.read(sys.argv[1])[1]))" "$HOME/guitar-$rate.wav")
    "$render" --block 8192 "${render_settings[@]}" "$HOME/guitar-$rate.wav" "$HOME/render-$rate.wav" >/dev/null

    ardour "$HOME/values-live-$rate.txt" bounce "$dir" "$name" "$frames" live "${host_settings[@]}"
    ardour "$HOME/values-reopened-$rate.txt" bounce "$dir" "$name" "$frames" reopened
    for take in live reopened; do
        for track in lv2 vst3; do
            echo "$track, $take:"
            "$check" compare "$audio/$track-$take" "$HOME/render-$rate.wav" 0
        done
        shows_values "$HOME/values-$take-$rate.txt" "$take"
    done

    # The body image through the host, at one rate: its convolution rounds
    # by where its partitions fall, which the plug-in's idle run moves.
    if [ "$rate" = 48000 ]; then
        mapfile -t body_settings < <(for track in lv2 vst3; do "$check" host-settings "$HOME/params.txt" "$track" bodyMix=60; done)
        "$render" --block 8192 "${render_settings[@]}" --set bodyMix=60 "$HOME/guitar-$rate.wav" "$HOME/render-body.wav" >/dev/null
        ardour "$HOME/body.txt" bounce "$dir" "$name" "$frames" body "${body_settings[@]}"
        for track in lv2 vst3; do
            echo "$track, with the body image at 60 %:"
            "$check" compare "$audio/$track-body" "$HOME/render-body.wav" 1e-4
        done
    fi

    ardour "$HOME/bypassed-$rate.txt" bounce "$dir" "$name" "$frames" bypassed lv2:host-bypass=1 vst3:host-bypass=1
    for track in lv2 vst3; do
        echo "$track, bypassed by the host:"
        "$check" passes-through "$audio/$track-bypassed" "$HOME/guitar-$rate.wav"
    done
done
echo "ok: Ardour plays both plug-ins as tambrel-render does, live and reopened"
