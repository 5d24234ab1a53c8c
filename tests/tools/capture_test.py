#!/usr/bin/python3
"""tambrel-capture recovers a known body filter, and refuses unusable input.

A plucked-string phrase is the pickup; the microphone is the same phrase
through a known body-like filter, 3 ms late, with a little noise. The image
captured from the two, loaded with --body-ir at bodyMix 100 %, must make the
pickup's render come within 1.5 dB (mean third-octave LTAS difference) of
the microphone. Recordings and outputs it cannot use are refused with their
exit status, and no file the user gave changes; a capture stopped by
SIGTERM leaves no temporary file.

    capture_test.py TAMBREL-RENDER TAMBREL-CAPTURE
"""
import os
import signal as signals
import struct
import subprocess
import sys
import tempfile
import time
from pathlib import Path

sys.dont_write_bytecode = True
TOOLS = Path(__file__).resolve().parents[2] / "tools" / "body"
sys.path.insert(0, str(TOOLS))

import numpy as np          # noqa: E402
from scipy import signal    # noqa: E402

import renders              # noqa: E402
import spectra              # noqa: E402

RATE = 48000


def plucked_phrase(seconds=12.0, seed=5):
    """Karplus-Strong notes over the guitar's range, some overlapping."""
    rng = np.random.default_rng(seed)
    out = np.zeros(int(seconds * RATE))
    start = 0
    notes = [40, 45, 50, 55, 59, 64, 47, 52, 57, 62, 67, 43, 48, 53, 60, 65, 71, 76, 41, 46]
    for index, midi in enumerate(notes):
        period = RATE / (440.0 * 2 ** ((midi - 69) / 12))
        length = int(1.2 * RATE)
        delay = int(round(period))
        line = rng.uniform(-1, 1, delay)
        note = np.empty(length)
        for n in range(length):
            value = line[n % delay]
            note[n] = value
            line[n % delay] = 0.996 * 0.5 * (value + line[(n + 1) % delay])
        begin = start
        end = min(len(out), begin + length)
        out[begin:end] += 0.25 * note[:end - begin]
        start += int(0.55 * RATE) if index % 3 else int(0.3 * RATE)
        if start >= len(out):
            break
    return out


def body_filter(x):
    """A body-like colour: a low resonance, a presence cut, some air."""
    def peak(f, q, gain_db):
        a = 10 ** (gain_db / 40)
        w = 2 * np.pi * f / RATE
        alpha = np.sin(w) / (2 * q)
        b = [1 + alpha * a, -2 * np.cos(w), 1 - alpha * a]
        den = [1 + alpha / a, -2 * np.cos(w), 1 - alpha / a]
        return b, den
    for f, q, g in ((110, 1.5, 9.0), (250, 2.0, 4.0), (2500, 1.0, -7.0), (7000, 0.7, 5.0)):
        b, a = peak(f, q, g)
        x = signal.lfilter(b, a, x)
    return x


def environment(folder):
    (folder / "home").mkdir(exist_ok=True)
    return dict(os.environ, HOME=str(folder / "home"))


def run(command, folder):
    return subprocess.run([str(c) for c in command], capture_output=True, text=True, env=environment(folder))


def zero_rate_wav(samples):
    """A float WAV whose header says 0 Hz."""
    data = np.asarray(samples, dtype="<f4").tobytes()
    fmt = struct.pack("<HHIIHH", 3, 1, 0, 0, 4, 32)
    body = b"WAVE" + b"fmt " + struct.pack("<I", len(fmt)) + fmt + b"data" + struct.pack("<I", len(data)) + data
    return b"RIFF" + struct.pack("<I", len(body)) + body


def stopped_capture_leaves_nothing(capture, folder, pickup, mic):
    """SIGTERM while a capture of a minute runs: OUT as it was, no temporary file."""
    long_pickup = np.tile(pickup, 5)[:60 * RATE]
    long_mic = np.tile(mic, 5)[:60 * RATE]
    renders.write_float_wav(folder / "long-pickup.wav", long_pickup.astype(np.float32))
    renders.write_float_wav(folder / "long-mic.wav", long_mic.astype(np.float32))
    out = folder / "kept.wav"
    out.write_bytes(b"an earlier image")
    env = environment(folder)
    before = set(folder.iterdir())
    process = subprocess.Popen([str(capture), str(folder / "long-pickup.wav"), str(folder / "long-mic.wav"), str(out)],
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=env)
    deadline = time.monotonic() + 20
    while not (set(folder.iterdir()) - before) and time.monotonic() < deadline and process.poll() is None:
        time.sleep(0.002)
    started = bool(set(folder.iterdir()) - before)
    process.send_signal(signals.SIGTERM)
    status = process.wait()
    failures = []
    if not started:
        failures.append("SIGTERM: the capture never made its temporary file")
    if status != -signals.SIGTERM:
        failures.append(f"SIGTERM: the capture ended with status {status}, not by the signal")
    left = set(folder.iterdir()) - before
    if left:
        failures.append(f"SIGTERM: left {sorted(p.name for p in left)}")
    if out.read_bytes() != b"an earlier image":
        failures.append("SIGTERM: OUT changed")
    return failures


def main():
    render_tool = Path(sys.argv[1])
    capture = Path(sys.argv[2])
    failures = []
    with tempfile.TemporaryDirectory() as name:
        folder = Path(name)
        pickup = plucked_phrase()
        rng = np.random.default_rng(9)
        delay = int(0.003 * RATE)
        mic = np.concatenate([np.zeros(delay), body_filter(pickup)])[:len(pickup)]
        mic = 0.5 * mic / np.max(np.abs(mic)) + 1e-3 * rng.standard_normal(len(mic))
        renders.write_float_wav(folder / "pickup.wav", pickup.astype(np.float32))
        renders.write_float_wav(folder / "mic.wav", mic.astype(np.float32))

        result = run([capture, folder / "pickup.wav", folder / "mic.wav", folder / "image.wav"], folder)
        print(result.stdout + result.stderr)
        if result.returncode != 0:
            print("the capture failed")
            return 1

        rendered = folder / "rendered.wav"
        result = run([render_tool, "--preset", "Default Voss", "--set", "bodyMix=100", "--body-ir",
                      folder / "image.wav", folder / "pickup.wav", rendered], folder)
        if result.returncode != 0:
            print("the render with the image failed: " + result.stderr)
            return 1
        _, out = renders.read_wav(rendered)
        distance = spectra.ltas_distance_db(out, mic)
        result = run([render_tool, "--preset", "Default Voss", folder / "pickup.wav", folder / "plain.wav"], folder)
        _, plain = renders.read_wav(folder / "plain.wav")
        print(f"LTAS distance to the microphone: chain alone {spectra.ltas_distance_db(plain, mic):.2f} dB, "
              f"with the captured image {distance:.2f} dB")
        if not distance <= 1.5:
            failures.append(f"the captured image leaves {distance:.2f} dB to the microphone (at most 1.5)")

        # Unusable input: each refused with exit status 1 and its reason,
        # and an existing OUT kept as it was.
        silent_first = np.stack([np.zeros_like(pickup), pickup], axis=1)
        cases = {
            "different sample rates": (pickup, RATE, mic, 44100),
            "differ in length": (pickup, RATE, mic[:-RATE // 10], RATE),
            "at least 3 s": (pickup[:RATE], RATE, mic[:RATE], RATE),
            "silent": (pickup, RATE, np.zeros_like(mic), RATE),
            "clipped": (np.clip(8 * pickup, -1, 1), RATE, mic, RATE),
            # The guitar on the second channel: the chain plays the first.
            "the first channel of PICKUP is silent": (silent_first, RATE, mic, RATE),
        }
        for reason, (a, rate_a, b, rate_b) in cases.items():
            renders.write_float_wav(folder / "a.wav", np.asarray(a, np.float32), rate_a)
            renders.write_float_wav(folder / "b.wav", np.asarray(b, np.float32), rate_b)
            for out, existing in ((folder / "bad.wav", None), (folder / "old.wav", b"an earlier image")):
                if existing is not None:
                    out.write_bytes(existing)
                result = run([capture, folder / "a.wav", folder / "b.wav", out], folder)
                if result.returncode != 1 or reason not in result.stderr:
                    failures.append(f"{reason}: exit {result.returncode}, {result.stderr.strip()!r}")
                if existing is None and out.exists():
                    failures.append(f"{reason}: an image was written")
                if existing is not None and out.read_bytes() != existing:
                    failures.append(f"{reason}: the existing OUT was replaced")

        # A state that is not one, a 0 Hz file, a full device: exit status 1
        # with the reason.
        (folder / "not.state").write_text("<html>not a state</html>")
        (folder / "zero.wav").write_bytes(zero_rate_wav(pickup))
        cases = {
            "is not a Tambrel state": ["--state", folder / "not.state", folder / "pickup.wav", folder / "mic.wav",
                                       folder / "bad.wav"],
            "its sample rate of 0 Hz": [folder / "zero.wav", folder / "mic.wav", folder / "bad.wav"],
            "cannot write OUT /dev/full": [folder / "pickup.wav", folder / "mic.wav", "/dev/full"],
        }
        for reason, arguments in cases.items():
            result = run([capture] + arguments, folder)
            if result.returncode != 1 or reason not in result.stderr:
                failures.append(f"{reason}: exit {result.returncode}, {result.stderr.strip()!r}")
            if (folder / "bad.wav").exists():
                failures.append(f"{reason}: an image was written")
        # OUT naming a recording is a usage error and leaves it as it was; a
        # folder as OUT is refused.
        before = (folder / "pickup.wav").read_bytes()
        result = run([capture, folder / "pickup.wav", folder / "mic.wav", folder / "pickup.wav"], folder)
        if result.returncode != 2 or (folder / "pickup.wav").read_bytes() != before:
            failures.append(f"OUT = PICKUP: exit {result.returncode}, the recording kept: "
                            f"{(folder / 'pickup.wav').read_bytes() == before}")
        result = run([render_tool, "--save-state", folder / "saved.state", folder / "pickup.wav", "/dev/null"], folder)
        before = (folder / "saved.state").read_bytes()
        result = run([capture, "--state", folder / "saved.state", folder / "pickup.wav", folder / "mic.wav",
                      folder / "saved.state"], folder)
        if result.returncode != 2 or (folder / "saved.state").read_bytes() != before:
            failures.append(f"OUT = the --state file: exit {result.returncode}, {result.stderr.strip()!r}")
        (folder / "folder").mkdir()
        result = run([capture, folder / "pickup.wav", folder / "mic.wav", folder / "folder"], folder)
        if result.returncode != 1 or "it is a folder" not in result.stderr or not (folder / "folder").is_dir():
            failures.append(f"OUT a folder: exit {result.returncode}, {result.stderr.strip()!r}")

        stopped = folder / "stopped"
        stopped.mkdir()
        failures += stopped_capture_leaves_nothing(capture, stopped, pickup, mic)
    for failure in failures:
        print("FAILED: " + failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
