#!/usr/bin/python3
"""Writes resources/ir.wav: the built-in impulse response of an acoustic guitar body.

The response is made by modal synthesis, the way a luthier would describe a
flat-top body heard from a microphone a little in front of the sound hole:

- the air (Helmholtz) resonance of the box near 100 Hz, the strongest and
  longest-ringing mode;
- the top plate's main "breathing" mode near 200 Hz, coupled to the back
  near 230 Hz, and the top's cross-dipole and tripole modes near 290 and 400 Hz;
- a thinning set of plate modes between 450 Hz and 2 kHz, each ringing for a
  few tens of milliseconds;
- a dense high-frequency tail (noise shaped per band) that dies faster the
  higher it is, with a gentle presence lift around 2.5-4 kHz and roll-off
  above 10 kHz;
- a short direct sound at the start, so attacks keep their definition.

The file is 22050 samples at 44100 Hz (half a second), 24-bit PCM mono, with a
64-byte "JUNK" chunk before "fmt " and descriptive chunks after the audio, as
recording software writes them. Everything is seeded, so the bytes are
reproducible.

    /usr/bin/python3 tools/builtin/make_ir.py [OUT.wav] [--plot DIR]
"""
import struct
import sys
from pathlib import Path

import numpy as np
from scipy import signal

SAMPLE_RATE = 44100
LENGTH = 22050
SEED = 20261215
PEAK_DBFS = -1.0

# (frequency Hz, level dB, Q): the body's distinct low modes.
BODY_MODES = [
    (98.0, 0.0, 28.0),    # air resonance through the sound hole
    (196.0, -2.0, 22.0),  # top plate, main monopole
    (228.0, -7.0, 26.0),  # back plate, coupled
    (292.0, -8.0, 30.0),  # top cross-dipole
    (396.0, -6.0, 32.0),  # top tripole
    (452.0, -11.0, 34.0),
    (535.0, -10.0, 36.0),
]
UPPER_MODES = (560.0, 2200.0, 26)   # lowest, highest, count of the thinning plate modes
TAIL_BANDS_HZ = [250, 500, 1000, 2000, 4000, 8000, 14000]
TAIL_T60_S = [0.30, 0.22, 0.15, 0.10, 0.075, 0.055, 0.035]
TAIL_LEVEL_DB = [-14.0, -12.0, -11.0, -9.0, -7.5, -10.0, -18.0]

# The body's overall voice (third-octave smoothed magnitude, dB at Hz): the
# modes above give the fine structure, this curve the balance. Full low end
# from the air and top modes, a slight scoop where piezo pickups quack,
# presence for the pick and a microphone's natural top roll-off.
VOICE_CURVE = [
    (20, -30.0), (60, -10.0), (90, 4.0), (110, 5.0), (200, 5.0), (300, 2.5), (450, 1.0),
    (700, 0.0), (1200, -2.5), (1800, -2.0), (3000, 0.5), (4500, 0.0), (7000, -4.0),
    (10000, -9.0), (14000, -18.0), (22050, -34.0),
]


def decaying_mode(t, frequency, level_db, q, phase):
    tau = q / (np.pi * frequency)          # amplitude time constant of a mode of that Q
    onset = 1.0 - np.exp(-t / 0.0004)      # a fraction of a millisecond to build up
    return 10 ** (level_db / 20) * onset * np.exp(-t / tau) * np.sin(2 * np.pi * frequency * t + phase)


def body_modes(t, rng):
    out = np.zeros_like(t)
    for frequency, level_db, q in BODY_MODES:
        out += decaying_mode(t, frequency, level_db, q, rng.uniform(0, 0.4))
    low, high, count = UPPER_MODES
    frequencies = np.geomspace(low, high, count) * rng.uniform(0.97, 1.03, count)
    for index, frequency in enumerate(frequencies):
        level_db = -12.0 - 6.0 * index / count + rng.uniform(-3.0, 3.0)
        out += decaying_mode(t, frequency, level_db, rng.uniform(35.0, 60.0), rng.uniform(0, 2 * np.pi))
    return out


def dense_tail(t, rng):
    """Noise split into bands by crossover filters, each band with its own decay."""
    noise = rng.standard_normal(len(t))
    out = np.zeros_like(t)
    edges = [0.0] + [np.sqrt(a * b) for a, b in zip(TAIL_BANDS_HZ, TAIL_BANDS_HZ[1:])] + [SAMPLE_RATE / 2]
    for (lo, hi), t60, level_db in zip(zip(edges, edges[1:]), TAIL_T60_S, TAIL_LEVEL_DB):
        if lo <= 0:
            sos = signal.butter(4, hi, "lowpass", fs=SAMPLE_RATE, output="sos")
        elif hi >= SAMPLE_RATE / 2:
            sos = signal.butter(4, lo, "highpass", fs=SAMPLE_RATE, output="sos")
        else:
            sos = signal.butter(4, [lo, hi], "bandpass", fs=SAMPLE_RATE, output="sos")
        band = signal.sosfilt(sos, noise)
        band /= np.sqrt(np.mean(band[:4410] ** 2)) + 1e-12
        out += 10 ** (level_db / 20) * band * 10 ** (-3.0 * t / t60)   # -60 dB after t60
    return out * (1.0 - np.exp(-t / 0.0008))


def direct_sound(t):
    """A short, bright first arrival: a 1.5 ms damped click."""
    click = np.exp(-t / 0.00035) * np.cos(2 * np.pi * 2600.0 * t)
    return 0.35 * click


def smoothed_magnitude(response, freqs, fraction=3):
    """Magnitude smoothed over 1/fraction-octave windows, on the grid freqs."""
    n = 1 << 16
    spectrum = np.abs(np.fft.rfft(response, n)) ** 2
    bins = np.fft.rfftfreq(n, 1 / SAMPLE_RATE)
    cumulative = np.concatenate([[0.0], np.cumsum(spectrum)])
    half = 2 ** (1 / (2 * fraction))
    lo = np.searchsorted(bins, freqs / half)
    hi = np.maximum(np.searchsorted(bins, freqs * half), lo + 1)
    return np.sqrt((cumulative[hi] - cumulative[lo]) / (hi - lo))


def voice(response):
    """Re-balances the response to VOICE_CURVE with a minimum-phase filter, so
    no energy moves ahead of the attack."""
    grid = np.linspace(0, SAMPLE_RATE / 2, 4097)
    positive = np.maximum(grid, 1.0)
    points_hz, points_db = zip(*VOICE_CURVE)
    target = 10 ** (np.interp(np.log(positive), np.log(points_hz), points_db) / 20)
    correction = target / (smoothed_magnitude(response, positive) + 1e-12)
    correction /= np.max(correction)
    # The homomorphic method yields the square root of the design's magnitude.
    linear = signal.firwin2(8191, grid / (SAMPLE_RATE / 2), correction ** 2, window=None)
    minimum = signal.minimum_phase(linear, method="homomorphic")
    return signal.fftconvolve(response, minimum)[:len(response)]


def make_response():
    rng = np.random.default_rng(SEED)
    t = np.arange(LENGTH) / SAMPLE_RATE
    response = body_modes(t, rng) + dense_tail(t, rng) * 0.6 + direct_sound(t)

    # Two passes: the second mends what the first's finite resolution left
    # around the narrow low modes. Then nothing below the air resonance.
    response = voice(voice(response))
    response = signal.sosfilt(signal.butter(4, 65.0, "highpass", fs=SAMPLE_RATE, output="sos"), response)

    # A short fade at the very end so the response stops without a step.
    fade = int(0.02 * SAMPLE_RATE)
    response[-fade:] *= 0.5 * (1 + np.cos(np.linspace(0, np.pi, fade)))
    return response * (10 ** (PEAK_DBFS / 20) / np.max(np.abs(response)))


def to_pcm24(samples):
    ints = np.clip(np.round(samples * 8388607.0), -8388608, 8388607).astype("<i4")
    return ints.view(np.uint8).reshape(-1, 4)[:, :3].tobytes()   # low three bytes, little-endian


def chunk(chunk_id, payload):
    data = chunk_id + struct.pack("<I", len(payload)) + payload
    return data + (b"\0" if len(payload) % 2 else b"")


def wav_bytes(samples):
    pcm = to_pcm24(samples)
    fmt = struct.pack("<HHIIHH", 1, 1, SAMPLE_RATE, SAMPLE_RATE * 3, 3, 24)
    description = b"Tambrel acoustic body".ljust(256, b"\0")
    bext = (description + b"Tambrel".ljust(32, b"\0") + b"tambrel-ir-1".ljust(32, b"\0")
            + b"2026-12-15" + b"12:00:00" + struct.pack("<QH", 0, 1) + bytes(64 + 10 + 180))
    info = b"INFO" + chunk(b"INAM", b"Acoustic body\0") + chunk(b"ISFT", b"Tambrel IR generator\0")
    chunks = [
        chunk(b"JUNK", bytes(64)),
        chunk(b"fmt ", fmt),
        chunk(b"data", pcm),
        chunk(b"ResU", b'{"sampleRate":44100,"channels":1,"bits":24}'),
        chunk(b"cue ", struct.pack("<I", 0)),
        chunk(b"LIST", info),
        chunk(b"bext", bext),
        chunk(b"LGWV", struct.pack("<II", 1, LENGTH)),
    ]
    body = b"WAVE" + b"".join(chunks)
    return b"RIFF" + struct.pack("<I", len(body)) + body


def plot(response, folder):
    import matplotlib
    matplotlib.use("Agg")
    import matplotlib.pyplot as plt
    folder.mkdir(parents=True, exist_ok=True)
    spectrum = np.fft.rfft(response, 1 << 16)
    freqs = np.fft.rfftfreq(1 << 16, 1 / SAMPLE_RATE)
    fig, (a, b, c) = plt.subplots(3, 1, figsize=(10, 11))
    a.semilogx(freqs[1:], 20 * np.log10(np.abs(spectrum[1:]) + 1e-9))
    a.set_xlim(30, 20000); a.set_ylim(-40, 40); a.grid(True, which="both", alpha=0.3); a.set_title("magnitude (dB)")
    b.plot(np.arange(len(response)) / SAMPLE_RATE * 1000, response); b.set_xlim(0, 150); b.set_title("waveform (ms)")
    f, t, s = signal.spectrogram(response, SAMPLE_RATE, nperseg=1024, noverlap=960)
    c.pcolormesh(t, f, 10 * np.log10(s + 1e-14), vmin=-140, shading="auto"); c.set_yscale("symlog", linthresh=500)
    c.set_ylim(40, 20000); c.set_title("spectrogram")
    fig.tight_layout(); fig.savefig(folder / "ir.png", dpi=80)


def main(argv):
    out = Path(__file__).resolve().parents[2] / "resources" / "ir.wav"
    plot_folder = None
    args = list(argv)
    if "--plot" in args:
        index = args.index("--plot")
        plot_folder = Path(args[index + 1])
        del args[index:index + 2]
    if args:
        out = Path(args[0])
    response = make_response()
    out.write_bytes(wav_bytes(response))
    if plot_folder:
        plot(response, plot_folder)
    print(f"{out}: {out.stat().st_size} bytes")


if __name__ == "__main__":
    main(sys.argv[1:])
