#!/usr/bin/python3
"""tambrel-capture recovers a known body filter, and refuses unusable input.

A plucked-string phrase is the pickup; the microphone is the same phrase
through a known body-like filter, 3 ms late, with a little noise. The image
captured from the two, loaded with --body-ir at bodyMix 100 %, must make the
pickup's render come within 1.5 dB (mean third-octave LTAS difference) of
the microphone.

    capture_test.py TAMBREL-RENDER
"""
import os
import subprocess
import sys
import tempfile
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


def run(command, folder):
    env = dict(os.environ, HOME=str(folder / "home"))
    (folder / "home").mkdir(exist_ok=True)
    return subprocess.run([str(c) for c in command], capture_output=True, text=True, env=env)


def main():
    render_tool = Path(sys.argv[1])
    os.environ["TAMBREL_RENDER"] = str(render_tool)
    capture = TOOLS / "tambrel-capture"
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

        # Unusable input: each refused with exit status 1 and its reason.
        cases = {
            "different sample rates": (pickup, RATE, mic, 44100),
            "differ in length": (pickup, RATE, mic[:-RATE // 10], RATE),
            "at least 3 s": (pickup[:RATE], RATE, mic[:RATE], RATE),
            "silent": (pickup, RATE, np.zeros_like(mic), RATE),
            "clipped": (np.clip(8 * pickup, -1, 1), RATE, mic, RATE),
        }
        for reason, (a, rate_a, b, rate_b) in cases.items():
            renders.write_float_wav(folder / "a.wav", np.asarray(a, np.float32), rate_a)
            renders.write_float_wav(folder / "b.wav", np.asarray(b, np.float32), rate_b)
            result = run([capture, folder / "a.wav", folder / "b.wav", folder / "bad.wav"], folder)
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
        (folder / "folder").mkdir()
        result = run([capture, folder / "pickup.wav", folder / "mic.wav", folder / "folder"], folder)
        if result.returncode != 1 or "it is a folder" not in result.stderr or not (folder / "folder").is_dir():
            failures.append(f"OUT a folder: exit {result.returncode}, {result.stderr.strip()!r}")
    for failure in failures:
        print("FAILED: " + failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
