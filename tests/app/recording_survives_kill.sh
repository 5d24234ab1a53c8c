#!/usr/bin/env bash
# A take cut off by SIGKILL while it is being written (tambrel-render
# --record, which records exactly as the app's recorder does) opens in
# Python's wave module and in sox with all but at most its last second. The
# app's next start repairs it to every whole frame it holds, without
# changing a byte of its audio, says so once on the recorder's message line,
# and touches no other file in the recordings folder.
set -euo pipefail
app="$1"
render="$2"
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tests/app/app_session.sh
source "$here/app_session.sh"
session_begin

command -v sox >/dev/null || { echo "SKIPPED: sox is not installed (scripts/setup.sh installs it)"; exit 77; }

without_audio_devices

takes="$HOME/Tambrel Recordings"
mkdir -p "$takes"
rate=48000

# Four minutes of a guitar-like tone at 48 kHz: the render takes far longer
# than the few seconds before the kill.
/usr/bin/python3 - "$HOME/long.wav" "$rate" <<'EOF'
import sys, wave
import numpy as np
path, rate = sys.argv[1], int(sys.argv[2])
t = np.arange(240 * rate) / rate
tone = 0.3 * np.sin(2 * np.pi * 196 * t) * np.exp(-(t % 2.0))
with wave.open(path, "wb") as w:
    w.setnchannels(1); w.setsampwidth(2); w.setframerate(rate)
    w.writeframes((tone * 32767).astype("<i2").tobytes())
EOF

# The data chunk's start and its declared frames, the frames the file
# holds, and an MD5 of those whole frames' bytes, as a chunk walk of its own
# finds them (independent of the program's).
take_facts() {
    /usr/bin/python3 - "$1" <<'EOF'
import hashlib, os, struct, sys
path = sys.argv[1]
size = os.path.getsize(path)
with open(path, "rb") as f:
    head = f.read(12)
    assert head[:4] == b"RIFF" and head[8:] == b"WAVE", head
    position, align = 12, 0
    while True:
        f.seek(position)
        chunk_id, chunk_size = struct.unpack("<4sI", f.read(8))
        if chunk_id == b"fmt ":
            align = struct.unpack("<H", f.read(16)[12:14])[0]
        if chunk_id == b"data":
            break
        position += 8 + chunk_size + (chunk_size & 1)
    start = position + 8
    held = (size - start) // align
    f.seek(start)
    digest = hashlib.md5(f.read(held * align)).hexdigest()
print(start, chunk_size // align, held, digest)
EOF
}

# Kills a render three seconds into its take; sets $take.
record_and_kill() {
    rm -f "$takes"/recording_*.wav
    session_start render "$render" --set bypass=true --block 4 --record "$takes" "$HOME/long.wav" "$HOME/out.wav"
    local render_pid=$last_pid _
    take=""
    for _ in $(seq 1 2000); do
        take=$(find "$takes" -name 'recording_*.wav' | head -n 1)
        # Past three seconds of 24-bit stereo, and past what its header
        # declares (the data chunk's size, at byte 100 of the writer's header).
        if [ -n "$take" ] && [ "$(stat -c %s "$take")" -gt $(( 104 + 3 * rate * 6 )) ] \
            && [ "$(stat -c %s "$take")" -gt $(( 104 + $(od -An -tu4 -j100 -N4 "$take") )) ]; then break; fi
        sleep 0.01
    done
    [ -n "$take" ] || { echo "FAILED: the render wrote no take"; cat "$HOME/render.log"; exit 1; }
    kill -KILL "$render_pid"
    wait "$render_pid" 2>/dev/null || true
    expect "the render was killed mid-take" "! grep -q recording_ '$HOME/render.log'"
}

# A kill just after the header was brought up to date leaves nothing to
# repair; one in the second that follows does.
for attempt in $(seq 1 10); do
    record_and_kill
    read -r data_start declared held digest < <(take_facts "$take")
    echo "cut-off take: data at byte $data_start, $declared frames declared, $held whole frames held"
    [ "$declared" -lt "$held" ] && break
    echo "the kill came just after the header was brought up to date (attempt $attempt); once more"
done
expect "the header declares less than the take holds" "[ $declared -lt $held ]"
expect "the take holds more than three seconds" "[ $held -gt $(( 3 * rate )) ]"
expect "at most its last second is not declared" "[ $declared -ge $(( held - rate )) ] && [ $declared -le $held ]"

python_frames=$(/usr/bin/python3 -c '
import sys, wave
with wave.open(sys.argv[1]) as w:
    frames = w.readframes(w.getnframes())
    assert w.getnchannels() == 2 and w.getsampwidth() == 3 and w.getframerate() == 48000
    print(len(frames) // 6)' "$take")
expect "Python's wave module reads its $python_frames declared frames" "[ $python_frames -eq $declared ]"
sox_samples=$(soxi -s "$take")
expect "soxi reads $sox_samples frames" "[ $sox_samples -eq $declared ]"
expect "sox decodes it without an error" "sox '$take' -n stat 2>'$HOME/sox.log' || { cat '$HOME/sox.log'; false; }"

# Files beside the take that are not takes of ours, each cut short as a
# take would be: none may change.
/usr/bin/python3 - "$takes" <<'EOF'
import os, struct, sys
folder = sys.argv[1]
def wav(first_chunk, frames):
    fmt = b"fmt " + struct.pack("<IHHIIHH", 16, 1, 2, 48000, 288000, 6, 24)
    body = first_chunk + fmt + b"data" + struct.pack("<I", 0) + bytes(6 * frames)
    return b"RIFF" + struct.pack("<I", 4) + b"WAVE" + body
junk = b"JUNK" + struct.pack("<I", 52) + bytes(52)
for name, data in (("notes.wav", wav(junk, 100)),                       # not named as a take
                   ("recording_20250101_120000.wav.bak", wav(junk, 100)),
                   ("recording_20250101_120001.wav", wav(b"", 100))):   # laid out otherwise
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)
EOF
others_before=$(cd "$takes" && md5sum notes.wav recording_20250101_120000.wav.bak recording_20250101_120001.wav)

start_virtual_display
session_start app "$app"
app_pid=$last_pid
wait_for_editor_window
for _ in $(seq 1 100); do
    read -r _ repaired_declared _ _ < <(take_facts "$take")
    [ "$repaired_declared" -eq "$held" ] && break
    sleep 0.1
done
read -r repaired_start repaired_declared repaired_held repaired_digest < <(take_facts "$take")
expect "the app's start repaired the take to all $held frames it holds" "[ $repaired_declared -eq $held ] && [ $repaired_held -eq $held ]"
expect "not a byte of its audio changed" "[ $repaired_start -eq $data_start ] && [ '$repaired_digest' = '$digest' ]"
expect "and nothing follows it" "[ $(stat -c %s "$take") -eq $(( data_start + held * 6 )) ]"
expect "Python's wave module and sox read it whole" \
    "[ \$(/usr/bin/python3 -c 'import sys, wave; print(wave.open(sys.argv[1]).getnframes())' '$take') -eq $held ] && [ \$(soxi -s '$take') -eq $held ]"
expect "no other file in the folder changed" "[ \"\$(cd '$takes' && md5sum notes.wav recording_20250101_120000.wav.bak recording_20250101_120001.wav)\" = '$others_before' ]"
sleep 1
shot told

quit_app
repaired_bytes=$(md5sum <"$take")

session_start app-again "$app"
app_pid=$last_pid
wait_for_editor_window
sleep 1
shot again
quit_app
expect "the next start leaves the repaired take as it is" "[ '$(md5sum <"$take")' = '$repaired_bytes' ]"

# Pixels of the recorder's message colour (0xCFC8AA) on its screen.
message_pixels() {
    convert "$SHOTS/$1.png" -crop 360x24+165+361 -fuzz 6% -fill white -opaque '#CFC8AA' -fill black +opaque white \
        -format '%[fx:int(mean*w*h+0.5)]' info:
}
told=$(message_pixels told) again=$(message_pixels again)
echo "message-coloured pixels: $told with the notice, $again without"
expect "the first start says so on the recorder's line, the next one does not" "[ $told -gt $(( again + 30 )) ]"
