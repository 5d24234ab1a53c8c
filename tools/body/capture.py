#!/usr/bin/python3
"""tambrel-capture: the body image of one guitar, from a pickup and a
microphone recorded at the same time.

    tambrel-capture [--preset NAME] [--state FILE] [--set ID=VALUE ...] PICKUP.wav MIC.wav OUT.wav

The pickup recording is played through Tambrel's chain at the given settings
(the factory default preset unless --preset or --state say otherwise; the
body image itself off), and the image is the filter that turns that into
the microphone recording:

1. the two are aligned by cross-correlation (the microphone hears the guitar
   a few milliseconds late);
2. the transfer function is averaged over many frames (Welch's H1: the
   cross spectrum over the chain output's power spectrum), with the
   coherence of the two in every frequency bin;
3. it is smoothed to 1/6 octave as a weighted mean of its level in dB, each
   bin weighed by its coherence and by the chain output's power there, so
   that bins where the pickup has little energy or the two do not agree count
   for little, and stretches with no usable bin stay at 0 dB;
4. limited and rolled off outside 60 Hz .. 16 kHz as the built-in image is,
   made minimum-phase, cut to 4096 taps and scaled so that the chain's output
   keeps its K-weighted loudness through it;
5. written as a mono 32-bit float WAV at 48 kHz, and the agreement of the two
   recordings is printed as their mean coherence per octave band.

Unusable input is refused with exit status 1 and the reason: different
rates, lengths more than 10 ms apart, shorter than 3 s, silent, or clipped,
and an OUT that is a folder or a pipe or lies in a missing folder. Bad
arguments, OUT naming one of the recordings among them: exit status 2. An
existing OUT is replaced only by a complete image.
"""
import argparse
import os
import subprocess
import sys
import tempfile
import warnings
from pathlib import Path

sys.dont_write_bytecode = True      # keep the source tree clean
sys.path.insert(0, str(Path(__file__).resolve().parent))

import numpy as np          # noqa: E402
from scipy import signal    # noqa: E402
from scipy.io import wavfile  # noqa: E402

import image_design         # noqa: E402
import renders              # noqa: E402

SHORTEST_SECONDS = 3.0
LENGTH_TOLERANCE_SECONDS = 0.010
LONGEST_DELAY_SECONDS = 0.1
SILENT_RMS = 10 ** (-60 / 20)
CLIP_LEVEL = 0.999
CLIPPED_SHARE = 0.0005
FRAME = 8192
OCTAVE_BANDS = (63, 125, 250, 500, 1000, 2000, 4000, 8000)


class Unusable(Exception):
    """Input the capture cannot use; the message says why."""


class Usage(Exception):
    """Arguments that cannot work together; the message says why."""


def render_tool():
    """tambrel-render of this tree's build, or the one TAMBREL_RENDER names."""
    return Path(os.environ.get("TAMBREL_RENDER", str(renders.RENDER_TOOL)))


def read_mono(path):
    if not Path(path).is_file():      # a pipe or a device would block or never end
        raise Unusable(f"cannot read {path}: it is not a regular file")
    try:
        with warnings.catch_warnings():     # chunks beside the audio are fine
            warnings.simplefilter("ignore", wavfile.WavFileWarning)
            rate, data = wavfile.read(path)
    except (OSError, ValueError) as error:
        raise Unusable(f"cannot read {path}: {error}") from error
    if data.dtype.kind in "iu":
        scale = float(np.iinfo(data.dtype).max) + 1.0
        data = (data.astype(np.float64) - (128.0 if data.dtype == np.uint8 else 0.0)) / scale
    data = np.asarray(data, dtype=np.float64)
    samples = data if data.ndim == 1 else data.mean(axis=1)
    peak_share = np.mean(np.abs(data) >= CLIP_LEVEL)
    return rate, samples, peak_share


def check(name, rate, samples, clipped_share):
    if len(samples) < SHORTEST_SECONDS * rate:
        raise Unusable(f"{name} is {len(samples) / rate:.2f} s long; at least {SHORTEST_SECONDS:g} s of playing are needed")
    if not np.all(np.isfinite(samples)):
        raise Unusable(f"{name} holds samples that are not finite numbers")
    if np.sqrt(np.mean(samples ** 2)) < SILENT_RMS:
        raise Unusable(f"{name} is silent (below -60 dBFS)")
    if clipped_share > CLIPPED_SHARE:
        raise Unusable(f"{name} is clipped ({100 * clipped_share:.2f} % of its samples at full scale); record it lower")


def chain_output(pickup_path, rate, length, settings, folder):
    """The pickup through tambrel-render at the settings, body image off; mono."""
    output = folder / "chain.wav"
    command = [str(render_tool())]
    if settings.preset is not None or settings.state is None:
        command += ["--preset", settings.preset or renders.FACTORY_PRESET]
    if settings.state is not None:
        command += ["--state", settings.state]
    for setting in settings.set or []:
        command += ["--set", setting]
    command += ["--set", "bodyMix=0", str(pickup_path), str(output)]
    home = folder / "home"
    home.mkdir(exist_ok=True)
    env = dict(os.environ, HOME=str(home))
    result = subprocess.run(command, capture_output=True, text=True, env=env)
    if result.returncode != 0:
        raise Unusable(f"tambrel-render refused the pickup recording or the settings: {result.stderr.strip()}")
    out_rate, out, _ = read_mono(output)
    if out_rate != rate or len(out) < length:
        raise Unusable("tambrel-render returned a different rate or length")
    return out[:length]


def aligned(reference, delayed, rate):
    """delayed shifted so that it lines up with reference (same length)."""
    longest = int(LONGEST_DELAY_SECONDS * rate)
    span = min(len(reference), len(delayed), 20 * rate)
    correlation = signal.correlate(delayed[:span], reference[:span], mode="full", method="fft")
    lags = np.arange(-span + 1, span)
    usable = np.abs(lags) <= longest
    lag = int(lags[usable][np.argmax(np.abs(correlation[usable]))])
    shifted = np.zeros_like(reference)
    if lag >= 0:
        part = delayed[lag:lag + len(reference)]
        shifted[:len(part)] = part
    else:
        part = delayed[:len(reference) + lag]
        shifted[-lag:-lag + len(part)] = part
    return shifted, lag


def transfer_function(source, wanted, rate):
    """(freqs, |H|^2 by H1, coherence, source power spectrum)."""
    kwargs = dict(fs=rate, window="hann", nperseg=FRAME, noverlap=FRAME // 2, detrend=False)
    freqs, source_power = signal.welch(source, **kwargs)
    _, wanted_power = signal.welch(wanted, **kwargs)
    _, cross = signal.csd(source, wanted, **kwargs)
    tiny = 1e-30
    gain = np.abs(cross) ** 2 / (source_power ** 2 + tiny)
    coherence = np.abs(cross) ** 2 / (source_power * wanted_power + tiny)
    return freqs, gain, np.clip(coherence, 0.0, 1.0), source_power


def smoothed_gain_db(freqs, gain, coherence, source_power):
    """1/6-octave weighted mean of the gain in dB on the design grid."""
    level_db = 10 * np.log10(gain + 1e-30)
    weight = coherence * source_power
    weight[freqs <= 0] = 0.0
    half = 2 ** (1 / (2 * image_design.SMOOTHING_FRACTION))
    out = np.zeros_like(image_design.DESIGN_GRID)
    floor = 1e-6 * np.max(weight)
    for i, centre in enumerate(image_design.DESIGN_GRID):
        band = (freqs >= centre / half) & (freqs <= centre * half)
        total = np.sum(weight[band])
        out[i] = np.sum(weight[band] * level_db[band]) / total if total > floor else 0.0
    return out


def coherence_report(freqs, coherence):
    lines = ["coherence of the two recordings per octave band (1 = they agree fully):"]
    for centre in OCTAVE_BANDS:
        band = (freqs >= centre / np.sqrt(2)) & (freqs < centre * np.sqrt(2))
        if np.any(band):
            lines.append(f"  {centre:>5} Hz  {np.mean(coherence[band]):.2f}")
    return "\n".join(lines)


def check_output(arguments):
    """OUT must be a new or regular file that is neither recording; checked
    before any work, so that nothing the user owns is ever overwritten by
    mistake."""
    output = Path(arguments.output)
    if not arguments.output:
        raise Usage("OUT.wav must not be empty")
    for recording in (arguments.pickup, arguments.mic):
        if output.exists() and Path(recording).exists() and output.resolve() == Path(recording).resolve():
            raise Usage(f"OUT.wav must not be one of the recordings: {recording}")
    if output.is_dir():
        raise Unusable(f"cannot write {output}: it is a folder")
    if output.exists() and not (output.is_file() or output.is_char_device()):
        raise Unusable(f"cannot write {output}: it is not a regular file")
    if not output.parent.resolve().is_dir():
        raise Unusable(f"cannot write {output}: its folder does not exist")


def write_image(output, image):
    """Through a temporary file beside OUT that then takes its place, so an
    existing OUT is only replaced by a complete image (a device such as
    /dev/null is written straight into)."""
    if output.is_char_device():
        renders.write_float_wav(output, image.astype(np.float32), image_design.SAMPLE_RATE)
        return
    temporary = output.with_name(f".{output.name}.capture-temp")
    try:
        renders.write_float_wav(temporary, image.astype(np.float32), image_design.SAMPLE_RATE)
        os.replace(temporary, output)
    except OSError as error:
        temporary.unlink(missing_ok=True)
        raise Unusable(f"cannot write {output}: {error.strerror or error}") from error


def capture(arguments):
    check_output(arguments)
    pickup_rate, pickup, pickup_clipped = read_mono(arguments.pickup)
    mic_rate, mic, mic_clipped = read_mono(arguments.mic)
    if pickup_rate != mic_rate:
        raise Unusable(f"the recordings have different sample rates ({pickup_rate} and {mic_rate} Hz)")
    rate = pickup_rate
    if abs(len(pickup) - len(mic)) > LENGTH_TOLERANCE_SECONDS * rate:
        raise Unusable(f"the recordings differ in length by {abs(len(pickup) - len(mic)) / rate * 1000:.0f} ms; "
                       "they must be recorded at the same time")
    check("PICKUP", rate, pickup, pickup_clipped)
    check("MIC", rate, mic, mic_clipped)

    length = min(len(pickup), len(mic))
    with tempfile.TemporaryDirectory() as folder:
        chain = chain_output(Path(arguments.pickup).resolve(), rate, length, arguments, Path(folder))
    mic_aligned, lag = aligned(chain, mic[:length], rate)
    freqs, gain, coherence, source_power = transfer_function(chain, mic_aligned, rate)
    gain_db = smoothed_gain_db(freqs, gain, coherence, source_power)
    design = image_design.shaped_outside_band(image_design.DESIGN_GRID, image_design.soft_limited(gain_db))
    above = image_design.DESIGN_GRID > 0.45 * rate     # beyond what the recordings hold: flat
    design[above] = np.interp(0.45 * rate, image_design.DESIGN_GRID, design)
    image = image_design.body_image(design, freqs, source_power)

    write_image(Path(arguments.output), image)
    print(f"the microphone hears the guitar {lag / rate * 1000:.1f} ms after the pickup")
    print(coherence_report(freqs, coherence))
    print(f"wrote {arguments.output}: {len(image)} taps at {image_design.SAMPLE_RATE} Hz")


def main():
    parser = argparse.ArgumentParser(prog="tambrel-capture",
                                     description="The body image that makes a pickup recording, through Tambrel's "
                                                 "chain, sound like a microphone recording made at the same time.")
    parser.add_argument("--preset", help="a factory preset (default: \"Default Voss\")")
    parser.add_argument("--state", help="a saved state to restore before the --set values")
    parser.add_argument("--set", action="append", metavar="ID=VALUE", help="a parameter value, as tambrel-render takes it")
    parser.add_argument("pickup", metavar="PICKUP.wav")
    parser.add_argument("mic", metavar="MIC.wav")
    parser.add_argument("output", metavar="OUT.wav")
    arguments = parser.parse_args()
    if not render_tool().exists():
        print(f"tambrel-capture: build tambrel-render first ({render_tool()} is missing)", file=sys.stderr)
        return 1
    try:
        capture(arguments)
    except Usage as error:
        print(f"tambrel-capture: {error}", file=sys.stderr)
        return 2
    except Unusable as error:
        print(f"tambrel-capture: {error}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
