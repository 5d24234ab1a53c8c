#!/usr/bin/python3
"""The DAW test's files: the guitar it plays, the region it puts on a track
of a saved Ardour session (headless Ardour imports no files), and the checks
of what Ardour bounced.

  ardour_check.py tone RATE OUT.wav
  ardour_check.py host-settings PARAMS.txt TRACK ID=VALUE...
  ardour_check.py add-region SESSION_DIR NAME WAV TRACK...
  ardour_check.py compare BOUNCE_PREFIX RENDER.wav TOLERANCE
  ardour_check.py passes-through BOUNCE_PREFIX INPUT.wav
  ardour_check.py values VALUES_FILE TRACK LABEL=VALUE...

A bounce is the pair BOUNCE_PREFIX%L.wav and BOUNCE_PREFIX%R.wav, the two
outputs of the plug-in. Exit status 0 when a check holds, 1 with the reason.
"""

import shutil
import sys
import xml.etree.ElementTree as ElementTree
from pathlib import Path

import numpy as np
from scipy.io import wavfile

import audio_check
from audio_check import fail, read_channels

# Ardour 7 counts positions and lengths in these ticks per second.
SUPERCLOCK_RATE = 282240000


def tone(rate, out_path):
    wavfile.write(out_path, int(rate), audio_check.plucked_tone(int(rate)))


def region_attributes(name, region_id, source_id, length, whole_file):
    """A mono audio region over the whole source, without fades: what Ardour
    writes for a region, less the fades it would apply at the ends."""
    return {
        "name": name, "muted": "0", "opaque": "1", "locked": "0", "video-locked": "0",
        "automatic": "0", "whole-file": "1" if whole_file else "0", "import": "0",
        "external": "0", "sync-marked": "0", "left-of-split": "0", "right-of-split": "0",
        "hidden": "0", "position-locked": "0", "valid-transients": "0",
        "start": "a0", "length": f"a{length}@a0", "sync-position": "a0",
        "ancestral-start": "a0", "ancestral-length": "a0@a0", "stretch": "1", "shift": "1",
        "layering-index": "0", "tags": "", "contents": "0", "envelope-active": "0",
        "default-fade-in": "0", "default-fade-out": "0", "fade-in-active": "0",
        "fade-out-active": "0", "scale-amplitude": "1", "id": str(region_id), "type": "audio",
        "first-edit": "nothing", "source-0": str(source_id), "master-source-0": str(source_id),
        "channels": "1",
    }


def add_region(session_dir, name, wav_path, *tracks):
    """Puts WAV at the start of each TRACK's playlist."""
    session_file = Path(session_dir) / f"{name}.ardour"
    tree = ElementTree.parse(session_file)
    root = tree.getroot()
    rate, data = wavfile.read(wav_path)
    length = len(data) * SUPERCLOCK_RATE // rate
    if length * rate != len(data) * SUPERCLOCK_RATE:
        fail(f"{rate} Hz is not a whole number of Ardour's ticks per sample")

    audio_dir = Path(session_dir) / "interchange" / name / "audiofiles"
    source_name = Path(wav_path).name
    shutil.copyfile(wav_path, audio_dir / source_name)

    next_id = max(int(element.get("id")) for element in root.iter() if (element.get("id") or "").isdigit()) + 1
    source_id, whole_id = next_id, next_id + 1
    next_id += 2
    ElementTree.SubElement(root.find("Sources"), "Source", {
        "name": source_name, "type": "audio", "flags": "", "id": str(source_id),
        "natural-position": "a0", "captured-for": "", "channel": "0", "origin": "", "gain": "1"})
    ElementTree.SubElement(root.find("Regions"), "Region",
                           region_attributes(Path(wav_path).stem, whole_id, source_id, length, True))

    routes = {route.get("name"): route for route in root.iter("Route")}
    playlists = {playlist.get("id"): playlist for playlist in root.iter("Playlist")}
    for track in tracks:
        if track not in routes:
            fail(f"the session has no track {track}")
        playlist = playlists.get(routes[track].get("audio-playlist"))
        if playlist is None:
            fail(f"track {track} has no playlist")
        ElementTree.SubElement(playlist, "Region",
                               region_attributes(Path(wav_path).stem, next_id, source_id, length, False))
        next_id += 1
    root.set("id-counter", str(next_id + 1000))
    tree.write(session_file, encoding="UTF-8", xml_declaration=True)


def host_settings(params_path, track, *settings):
    """Prints TRACK:LABEL=VALUE for each parameter ID=VALUE, from the table
    tambrel-render --list-params prints: LV2 hosts take plain values, VST3
    hosts the normalised ones (every range here is linear)."""
    table = {}
    for line in Path(params_path).read_text().splitlines():
        fields = line.split("\t")
        table[fields[1]] = (fields[2], float(fields[4]), float(fields[5]))
    for setting in settings:
        identifier, value = setting.split("=")
        label, low, high = table[identifier]
        host_value = float(value) if track == "lv2" else (float(value) - low) / (high - low)
        print(f"{track}:{label}={host_value:.9g}")


def bounce_outputs(prefix):
    outputs = []
    for side in "LR":
        _, channels = read_channels(f"{prefix}%{side}.wav")
        outputs.append(channels[0])
    return outputs


def compare(prefix, render_path, tolerance):
    outputs = bounce_outputs(prefix)
    _, render = read_channels(render_path)
    for channel, host in enumerate(outputs):
        if len(host) != len(render[channel]):
            fail(f"the bounce's output {channel + 1} is {len(host)} samples long, the render's {len(render[channel])}")
    audio_check.judge_outputs([(host, render[channel]) for channel, host in enumerate(outputs)],
                              float(tolerance), "Ardour's bounce")


def passes_through(prefix, input_path):
    """A bypassed plug-in plays its input on both outputs (it reports no
    latency in the settings this is used with)."""
    _, guitar = read_channels(input_path)
    for channel, host in enumerate(bounce_outputs(prefix)):
        error = np.max(np.abs(host - guitar[0][:len(host)]))
        if error > 1e-6:
            fail(f"the bypassed plug-in's output {channel + 1} is not its input (largest difference {error:.2e})")
    print("ok: the bypassed plug-in plays the guitar on both outputs")


def values(values_path, track, *expectations):
    shown = {}
    for line in Path(values_path).read_text().splitlines():
        if line.startswith(f"value {track} "):
            label, value = line[len(f"value {track} "):].rsplit(" ", 1)
            shown[label] = float(value)
    for expectation in expectations:
        label, value = expectation.rsplit("=", 1)
        if label not in shown:
            fail(f"{track}: the host shows no control {label}")
        if abs(shown[label] - float(value)) > 1e-4 * max(1.0, abs(float(value))):
            fail(f"{track}: the host shows {label} = {shown[label]:g}, not {value}")
    print(f"ok: {track} shows the plug-in's values")


def main(argv):
    commands = {"tone": (tone, 2), "compare": (compare, 3), "passes-through": (passes_through, 2)}
    if argv and argv[0] == "add-region" and len(argv) >= 5:
        add_region(*argv[1:])
    elif argv and argv[0] == "host-settings" and len(argv) >= 3:
        host_settings(*argv[1:])
    elif argv and argv[0] == "values" and len(argv) >= 3:
        values(*argv[1:])
    elif argv and argv[0] in commands and len(argv) - 1 == commands[argv[0]][1]:
        commands[argv[0]][0](*argv[1:])
    else:
        print(__doc__)
        sys.exit(2)


if __name__ == "__main__":
    main(sys.argv[1:])
