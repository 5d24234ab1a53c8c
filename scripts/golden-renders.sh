#!/usr/bin/env bash
# Renders a fixed set of cases with a tambrel-render binary and prints one
# checksum per output, so that a change meant to leave the sound alone can be
# checked bit for bit (the acoustic chain is switched on in every case but
# the pass-through one): run it with the old and the new binary and compare.
#   bash scripts/golden-renders.sh PATH/TO/tambrel-render [WORK_DIR]
set -euo pipefail
render="$(realpath "$1")"
work="${2:-$(mktemp -d)}"
mkdir -p "$work/home"
export HOME="$work/home"
cd "$work"

/usr/bin/python3 - <<'PY'
import numpy as np, wave
def write(name, rate, seconds):
    t = np.arange(int(rate * seconds)) / rate
    x = np.zeros_like(t)
    for i, f in enumerate([82.41, 110.0, 146.83, 196.0, 246.94, 329.63]):
        start = 0.25 * i
        m = t >= start
        tt = t[m] - start
        x[m] += 0.15 * np.exp(-tt * 2.5) * np.sign(np.sin(2 * np.pi * f * tt)) * (1 - np.exp(-tt * 400))
    x += 1e-4 * np.random.default_rng(7).standard_normal(len(x))
    pcm = np.clip(x * 32767, -32768, 32767).astype('<i2')
    with wave.open(name, 'wb') as w:
        w.setnchannels(1); w.setsampwidth(2); w.setframerate(rate); w.writeframes(pcm.tobytes())
write('in44.wav', 44100, 2.5)
write('in48.wav', 48000, 2.5)
write('in96.wav', 96000, 2.0)
PY

run() { local name="$1"; shift; "$render" --set bypass=true "$@" "out_$name.wav" >"log_$name.txt" 2>&1 || echo "exit $? for $name" >>"log_$name.txt"; }
run default48      in48.wav
run defaultvoss   --preset "Default Voss" in48.wav
run default44      in44.wav
run default96      in96.wav
run block64        --block 64 in48.wav
run block1000      --block 1000 in44.wav
run gentle         --preset "Gentle Voss" in48.wav
run serenade       --preset "Serenade Voss" --block 256 in44.wav
run gritty         --preset "Gritty Voss" in96.wav
run dreaming       --preset "Dreaming Voss" in48.wav
run reverb         --set reverbOn=true --set air=0.8 --set doubler_spread=70 in48.wav
run nylon          --body-image nylon --set bodyMix=80 in44.wav
run steelfull      --set bodyMix=100 in96.wav
run steelhalf      --set bodyMix=50 --block 128 in48.wav
run nylonlight     --body-image nylon --set bodyMix=30 in44.wav
run mixsweep       --at 0.4 bodyMix=25 --at 1.1 bodyMix=75 --at 1.8 bodyMix=100 in48.wav
run capo           --set capo=3 in48.wav
run capoq          --set capo=-2 --set capoQuality=true in48.wav
run passthrough    --set bypass=false --set inputGain=3 in48.wav
run eq             --set eq_1k=6 --set eq_125=-4 --set eq_vol=2 --set comp_amount=60 in48.wav
run mono           --out-channels 1 --in-channels 2 in48.wav
run automation     --at 0.5 bodyMix=0 --at 1.2 reverbOn=true in48.wav
run savestate      --set body=0.7 --save-state state.bin in48.wav
run restorestate   --state state.bin in44.wav
run tuner          --tuner --block 1024 in48.wav
for f in out_*.wav log_*.txt state.bin; do
    printf '%s  %s\n' "$(sha256sum <"$f" | cut -c1-16)" "$f"
done | sed "s#$work#WORK#g"
