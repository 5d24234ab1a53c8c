#!/usr/bin/python3
"""Audio for the tests that run Tambrel in a real host: a guitar-like test
tone, and the checks that compare what a host played with what
tambrel-render makes of the same input.

  audio_check.py tone OUT.wav
  audio_check.py take-input CAPTURE.wav TONE.wav INPUT.wav
  audio_check.py compare CAPTURE.wav RENDER.wav TOLERANCE
  audio_check.py recording RECORDING.wav CAPTURE.wav
  audio_check.py state SETTINGS_FILE [ID=VALUE ...]
  audio_check.py capture-pair OUT.wav
  audio_check.py image IMAGE.wav

A capture is a 32-bit float WAV recorded by a JACK client: channel 0 is what
the host received (the tone as it arrived), channels 1 and 2 the host's two
outputs. Exit status 0 when a check holds, 1 with the reason when not.
"""

import sys
import warnings
import xml.etree.ElementTree as ElementTree

import numpy as np
from scipy.io import wavfile
from scipy.signal import correlate

RATE = 48000

# JACK recorders add chunks (PEAK) that the reader skips with a warning.
warnings.filterwarnings("ignore", category=wavfile.WavFileWarning)


def fail(message):
    print(f"FAILED: {message}")
    sys.exit(1)


def read_channels(path):
    rate, data = wavfile.read(path)
    if data.dtype == np.int32:          # 24-bit PCM arrives in the top bytes of 32
        data = data / 2.0 ** 31
    elif data.dtype == np.int16:
        data = data / 2.0 ** 15
    data = np.asarray(data, dtype=np.float64)
    return rate, data.reshape(len(data), -1).T


def plucked_tone(rate=RATE):
    """Open strings plucked one after another and then as a chord: each note
    a sum of decaying harmonics (higher ones fade faster, as on a string),
    between one second of silence and half a second of it (a JACK player may
    drop the last few thousand samples of a file). Peaks at -6 dBFS."""
    seconds, silence = 7.0, 1.0
    t = np.arange(int(seconds * rate)) / rate
    out = np.zeros_like(t)
    strings_hz = [82.41, 110.0, 146.83, 196.0, 246.94, 329.63]
    plucks = [(silence + 0.6 * i, [f]) for i, f in enumerate(strings_hz)]
    plucks.append((silence + 3.8, strings_hz))
    for start, notes in plucks:
        local = t - start
        on = local >= 0
        for f in notes:
            for n in range(1, 13):
                if n * f > 8000:
                    break
                decay = 1.5 + 0.9 * n
                amplitude = 1.0 / n ** 1.2
                out[on] += amplitude * np.exp(-decay * local[on]) * np.sin(2 * np.pi * n * f * local[on])
    # The chord is damped over 6.0 to 6.5 s (a raised-cosine fade).
    fade = np.clip((t - 6.0) / 0.5, 0.0, 1.0)
    out *= 0.5 + 0.5 * np.cos(np.pi * fade)
    return (0.5 * out / np.max(np.abs(out))).astype(np.float32)


def lag_of(reference, signal):
    """Samples by which `signal` trails `reference` (cross-correlation peak)."""
    c = correlate(signal, reference, mode="full", method="fft")
    return int(np.argmax(np.abs(c))) - (len(reference) - 1)


def tone(out_path):
    wavfile.write(out_path, RATE, plucked_tone())


def take_input(capture_path, tone_path, input_path):
    rate, capture = read_channels(capture_path)
    _, tone_channels = read_channels(tone_path)
    sent, played = tone_channels[0], capture[0]
    if rate != RATE:
        fail(f"the capture runs at {rate} Hz, not {RATE}")
    # Sample i of the tone arrived as sample i + lag of the capture.
    lag = lag_of(sent, played)
    sounding = np.flatnonzero(np.abs(sent) > 1e-3)
    if lag + sounding[0] < 0 or lag + sounding[-1] >= len(played):
        fail(f"the capture ({len(played) / RATE:.2f} s) does not hold the whole tone ({lag / RATE:+.3f} s in)")
    first, last = max(0, -lag), min(len(sent), len(played) - lag)
    error = np.max(np.abs(played[first + lag:last + lag] - sent[first:last]))
    if error > 1e-6:
        fail(f"the tone arrived altered (largest difference {error:.2e}): samples were lost or repeated")
    print(f"ok: the tone reached the host intact, {lag / RATE:.3f} s into the capture")
    wavfile.write(input_path, RATE, played.astype(np.float32))


def judge_outputs(pairs, tolerance, who):
    """Each (host, offline) pair is one output, aligned and equally long: the
    render must sound, and WHO's output may differ from it by TOLERANCE."""
    worst = 0.0
    for channel, (host, offline) in enumerate(pairs):
        peak = np.max(np.abs(offline))
        if peak < 0.05:
            fail(f"the render's output {channel + 1} is nearly silent (peak {peak:.3f})")
        error = np.max(np.abs(host - offline))
        worst = max(worst, error)
        print(f"output {channel + 1}: peak {peak:.3f}, largest difference from the render {error:.2e}")
    if worst > tolerance:
        fail(f"{who} differs from tambrel-render's by {worst:.2e} (allowed {tolerance:.0e})")


def compare(capture_path, render_path, tolerance):
    _, capture = read_channels(capture_path)
    _, render = read_channels(render_path)
    if render.shape[0] != 2:
        fail(f"the render has {render.shape[0]} channels, not 2")
    pairs = []
    for channel in range(2):
        host, offline = capture[1 + channel], render[channel]
        lag = lag_of(offline, host)
        if lag != 0:
            fail(f"output {channel + 1} trails the render by {lag} samples; the host plays its input in the same period")
        n = min(len(host), len(offline))
        pairs.append((host[:n], offline[:n]))
    judge_outputs(pairs, tolerance, "the host's output")
    print("ok: the host's outputs match tambrel-render")


def recording(recording_path, capture_path):
    with open(recording_path, "rb") as f:
        header = f.read(4096)
    if header[:4] != b"RIFF" or header[8:12] != b"WAVE":
        fail(f"{recording_path} is not a WAV file")
    fmt = header.find(b"fmt ")
    if fmt < 0:
        fail(f"{recording_path} has no format chunk in its header")
    bits = int.from_bytes(header[fmt + 22:fmt + 24], "little")
    channels = int.from_bytes(header[fmt + 10:fmt + 12], "little")
    rate_in_header = int.from_bytes(header[fmt + 12:fmt + 16], "little")
    if bits != 24 or rate_in_header != RATE:
        fail(f"the recording is {bits}-bit at {rate_in_header} Hz, not 24-bit at {RATE} Hz")
    rate, take = read_channels(recording_path)
    _, capture = read_channels(capture_path)
    seconds = take.shape[1] / rate
    if seconds < 0.5:
        fail(f"the recording holds only {seconds:.2f} s")
    # The take is what the outputs played while it ran: find it in the capture.
    lag = lag_of(take[0], capture[1])
    if lag < 0 or lag + take.shape[1] > capture.shape[1]:
        fail("the recording is not a section of what the outputs played")
    level = np.sqrt(np.mean(take[0] ** 2))
    error = max(np.max(np.abs(capture[1 + c, lag:lag + take.shape[1]] - take[c]))
                for c in range(min(channels, 2)))
    print(f"recording: {channels} channels, {seconds:.2f} s, RMS {level:.3f}, "
          f"{lag / rate:.2f} s into the capture, largest difference {error:.2e}")
    if level < 0.01:
        fail("the recording is nearly silent: it does not hold the tone")
    # 24 bits: within half a step of 2^-23, and a little for the float rounding.
    if error > 2.0 ** -23:
        fail(f"the recording differs from what the outputs played by {error:.2e}")
    print("ok: a 24-bit recording of the tone")


def juce_base64(text):
    """The framework's own base64 (a length, a dot, its alphabet, low bits first)."""
    size, _, digits = text.partition(".")
    alphabet = ".ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+"
    value = 0
    for i, ch in enumerate(digits):
        value |= alphabet.index(ch) << (6 * i)
    return value.to_bytes(int(size) + 8, "little")[:int(size)]


def state(settings_path, expectations):
    root = ElementTree.parse(settings_path).getroot()
    saved = [v.get("val") for v in root.iter("VALUE") if v.get("name") == "filterState"]
    if not saved:
        fail(f"{settings_path} holds no saved state")
    blob = juce_base64(saved[0])
    length = int.from_bytes(blob[4:8], "little")
    document = ElementTree.fromstring(blob[8:8 + length].rstrip(b"\0").decode("utf-8"))
    values = {p.get("id"): float(p.get("value")) for p in document.iter("PARAM")}
    for expectation in expectations:
        key, _, wanted = expectation.partition("=")
        if key not in values or abs(values[key] - float(wanted)) > 1e-6:
            fail(f"the saved state has {key}={values.get(key)}, not {wanted}")
    print(" ".join(f"{k}={v:g}" for k, v in values.items()))


def capture_pair(out_path):
    """Two channels for a body-image capture: plucked strings (the pickup),
    and the same through a body-like colour 3 ms later with a little noise
    (the microphone); 14 s, the take's 10 s and the player's start."""
    from scipy.signal import lfilter
    rng = np.random.default_rng(5)
    pickup = np.zeros(int(14.0 * RATE))
    notes = [40, 45, 50, 55, 59, 64, 47, 52, 57, 62, 67, 43, 48, 53, 60, 65, 71, 76]
    start, index = 0, 0
    while start < len(pickup):
        period = int(round(RATE / (440.0 * 2 ** ((notes[index % len(notes)] - 69) / 12))))
        burst = rng.uniform(-1, 1, period)
        length = min(int(1.2 * RATE), len(pickup) - start)
        # Karplus-Strong: the burst averaged round and round, as a string decays.
        note = np.empty(length)
        line = burst.copy()
        for n in range(length):
            note[n] = line[n % period]
            line[n % period] = 0.996 * 0.5 * (line[n % period] + line[(n + 1) % period])
        pickup[start:start + length] += 0.25 * note
        start += int(0.3 * RATE) if index % 3 == 0 else int(0.55 * RATE)
        index += 1
    mic = pickup
    for f, q, gain_db in ((110, 1.5, 9.0), (2500, 1.0, -7.0), (7000, 0.7, 5.0)):
        a_gain = 10 ** (gain_db / 40)
        w = 2 * np.pi * f / RATE
        alpha = np.sin(w) / (2 * q)
        mic = lfilter([1 + alpha * a_gain, -2 * np.cos(w), 1 - alpha * a_gain],
                      [1 + alpha / a_gain, -2 * np.cos(w), 1 - alpha / a_gain], mic)
    delay = int(0.003 * RATE)
    mic = np.concatenate([np.zeros(delay), mic])[:len(pickup)]
    mic = 0.4 * mic / np.max(np.abs(mic)) + 1e-4 * rng.standard_normal(len(mic))
    pickup = 0.5 * pickup / np.max(np.abs(pickup))
    wavfile.write(out_path, RATE, np.stack([pickup, mic], axis=1).astype(np.float32))


def image(image_path):
    """A body image as a capture saves it: mono, 4096 finite taps at 48 kHz."""
    rate, data = read_channels(image_path)
    if rate != RATE or data.shape != (1, 4096) or not np.all(np.isfinite(data)) or np.max(np.abs(data)) == 0:
        fail(f"{image_path}: {data.shape} at {rate} Hz, finite: {np.all(np.isfinite(data))}")
    print(f"ok: {image_path} holds 4096 finite taps at {rate} Hz")


def main(argv):
    commands = {
        "tone": (tone, 1),
        "take-input": (take_input, 3),
        "compare": (lambda c, r, t: compare(c, r, float(t)), 3),
        "recording": (recording, 2),
        "capture-pair": (capture_pair, 1),
        "image": (image, 1),
    }
    if len(argv) >= 2 and argv[0] == "state":
        state(argv[1], argv[2:])
        return
    if not argv or argv[0] not in commands or len(argv) - 1 != commands[argv[0]][1]:
        print(__doc__)
        sys.exit(2)
    function, _ = commands[argv[0]]
    function(*argv[1:])


if __name__ == "__main__":
    main(sys.argv[1:])
