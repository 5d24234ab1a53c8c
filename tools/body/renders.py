"""Renders the material: the General MIDI guitars through fluidsynth, the
electric through tambrel-render, and the WAV files in between.

Everything runs inside a caller's temporary folder; tambrel-render gets that
folder as HOME, so no render ever touches the user's own settings. The
tambrel-render used is the build's, or the one TAMBREL_RENDER names.
"""
import os
import shutil
import struct
import subprocess
import sys
import warnings
from pathlib import Path

import numpy as np
from scipy.io import wavfile

import midi_file

SAMPLE_RATE = 48000
SOUND_FONT = Path("/usr/share/sounds/sf2/FluidR3_GM.sf2")
# The General MIDI sound fonts the acoustic references and the sound benchmark
# play: name -> (file, Debian package).
SOUND_FONTS = {
    "FluidR3": (SOUND_FONT, "fluid-soundfont-gm"),
    "TimGM6mb": (Path("/usr/share/sounds/sf2/TimGM6mb.sf2"), "timgm6mb-soundfont"),
}
ELECTRIC_PROGRAM = 27   # "Electric Guitar (clean)", 0-based
SYNTH_GAIN = 0.5        # fluidsynth's master gain: peaks stay well under full scale
CLIP_LEVEL = 0.98

REPO = Path(__file__).resolve().parents[2]
RENDER_TOOL = Path(os.environ.get("TAMBREL_RENDER") or REPO / "build" / "tools" / "render" / "tambrel-render")
FACTORY_PRESET = "Default Voss"


def fail(message):
    print(f"{Path(sys.argv[0]).name}: {message}", file=sys.stderr)
    sys.exit(1)


def write_float_wav(path, samples, rate=SAMPLE_RATE):
    """32-bit float WAV, mono (1-D) or channels last (2-D). No timestamps, so
    the same samples always give the same bytes."""
    samples = np.asarray(samples, dtype="<f4")
    channels = 1 if samples.ndim == 1 else samples.shape[1]
    data = samples.tobytes()
    fmt = struct.pack("<HHIIHH", 3, channels, rate, rate * 4 * channels, 4 * channels, 32)
    fact = struct.pack("<I", len(samples))
    body = (b"WAVE" + b"fmt " + struct.pack("<I", len(fmt)) + fmt
            + b"fact" + struct.pack("<I", len(fact)) + fact
            + b"data" + struct.pack("<I", len(data)) + data)
    Path(path).write_bytes(b"RIFF" + struct.pack("<I", len(body)) + body)


def read_wav(path):
    """(rate, samples as float64, channels last)."""
    with warnings.catch_warnings():     # chunks beside the audio (fact, PEAK) are fine
        warnings.simplefilter("ignore", wavfile.WavFileWarning)
        rate, data = wavfile.read(path)
    if data.dtype.kind == "i":
        data = data / float(np.iinfo(data.dtype).max + 1)
    return rate, np.asarray(data, dtype=np.float64)


def require_synthesiser(fonts=("FluidR3",)):
    """fluidsynth and the named sound fonts (keys of SOUND_FONTS)."""
    if shutil.which("fluidsynth") is None:
        fail("fluidsynth is missing (Debian package fluidsynth)")
    for name in fonts:
        path, package = SOUND_FONTS[name]
        if not path.is_file():
            fail(f"{path} is missing (Debian package {package})")


def require_tools(fonts=("FluidR3",)):
    require_synthesiser(fonts)
    if not os.access(RENDER_TOOL, os.X_OK):
        fail(f"{RENDER_TOOL} is missing: build Tambrel first (bash scripts/build.sh) or name one in TAMBREL_RENDER")


def synthesise(notes, program, folder, name, sound_font=SOUND_FONT):
    """Renders notes with the sound font's program, dry (no reverb, no chorus),
    at 48 kHz. Returns the stereo float samples; refuses a render that clips."""
    midi = folder / f"{name}.mid"
    wav = folder / f"{name}.wav"
    midi.write_bytes(midi_file.midi_file_bytes(notes, program))
    subprocess.run(
        ["fluidsynth", "-q", "-n", "-i", "-R", "0", "-C", "0", "-r", str(SAMPLE_RATE),
         "-g", str(SYNTH_GAIN), "-T", "wav", "-O", "float", "-F", str(wav), str(sound_font), str(midi)],
        check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    rate, samples = read_wav(wav)
    if rate != SAMPLE_RATE:
        fail(f"fluidsynth rendered {name} at {rate} Hz instead of {SAMPLE_RATE}")
    peak = np.max(np.abs(samples))
    if peak >= CLIP_LEVEL:
        fail(f"fluidsynth's render of {name} peaks at {peak:.3f}: lower SYNTH_GAIN")
    if peak < 0.01:
        fail(f"fluidsynth's render of {name} is silent")
    return samples


def render_tool_params(folder):
    """The parameter identifiers this build of tambrel-render knows."""
    listing = subprocess.run([str(RENDER_TOOL), "--list-params"], check=True, capture_output=True,
                             text=True, env=_render_env(folder)).stdout
    return [line.split("\t")[1] for line in listing.splitlines() if line.count("\t") >= 2]


def run_chain(samples, folder, name, settings=(), body_image=None):
    """Plays mono samples through Tambrel at the factory default preset (chain
    engaged) plus settings ("ID=VALUE"); returns the stereo output."""
    source = folder / f"{name}-in.wav"
    output = folder / f"{name}-out.wav"
    write_float_wav(source, samples)
    command = [str(RENDER_TOOL), "--preset", FACTORY_PRESET, "--set", "bypass=1"]
    for setting in settings:
        command += ["--set", setting]
    if body_image is not None:
        command += ["--body-ir", str(body_image)]
    command += [str(source), str(output)]
    result = subprocess.run(command, capture_output=True, text=True, env=_render_env(folder))
    if result.returncode != 0:
        fail(f"tambrel-render failed on {name}: {result.stderr.strip()}")
    rate, out = read_wav(output)
    if rate != SAMPLE_RATE or len(out) != len(samples):
        fail(f"tambrel-render returned {len(out)} frames at {rate} Hz for {name}")
    return out


def _render_env(folder):
    home = folder / "home"
    home.mkdir(exist_ok=True)
    env = dict(os.environ, HOME=str(home))
    env.pop("XDG_CONFIG_HOME", None)
    env.pop("XDG_DATA_HOME", None)
    return env


def mono(samples):
    return samples if samples.ndim == 1 else samples.mean(axis=1)
