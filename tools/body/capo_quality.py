"""How well the virtual capo keeps guitar notes in tune, in each of its modes.

Twenty-six single notes of the General MIDI clean electric (E2 .. F4, one
per semitone) go through tambrel-render's pass-through path with the capo at
-12, -5, +5 and +12 semitones, once with the time-domain shifter and once in
the quality mode. For each note, over 0.3 .. 1.1 s after its start:

- pitch error: the frequency of the output's dominant partial against the
  frequency of the input's same partial (the input peak nearest the output's
  divided by the shift ratio) times the shift ratio, in cents;
- off-partial energy: the output's power outside narrow bands around the
  shifted note's partials (k times its fundamental, within 1.5 % or 8 Hz),
  against all of its power, in dB. The input, measured around its own
  partials, gives the floor the sound font itself sets.

Frequencies come from a Blackman-Harris-windowed spectrum zero-padded four
times, refined by a parabola through the log magnitudes around the peak.
"""
import subprocess

import numpy as np
from scipy import signal

import renders

SHIFTS = (-12, -5, 5, 12)
MODES = (("time-domain", 0), ("quality", 1))
NOTES = list(range(40, 66))         # E2 .. F4
VELOCITY = 96
NOTE_SECONDS = 1.6
GAP_SECONDS = 0.4
SPAN = (0.3, 1.1)                   # the part of each note measured, s after its start
LOWEST_HZ, HIGHEST_HZ = 60.0, 8000.0


def _note_hz(note):
    return 440.0 * 2.0 ** ((note - 69) / 12.0)


def _spectrum(samples):
    window = signal.windows.blackmanharris(len(samples))
    size = 4 * len(samples)
    power = np.abs(np.fft.rfft(samples * window, size)) ** 2
    return np.fft.rfftfreq(size, 1.0 / renders.SAMPLE_RATE), power


def _peak_hz(frequencies, power, low, high):
    """The strongest peak between low and high, refined by a parabola."""
    inside = np.flatnonzero((frequencies >= low) & (frequencies <= high))
    k = inside[np.argmax(power[inside])]
    if 0 < k < len(power) - 1:
        a, b, c = np.log(power[k - 1:k + 2] + 1e-30)
        denominator = a - 2 * b + c
        if denominator != 0:
            return frequencies[k] + 0.5 * (a - c) / denominator * (frequencies[1] - frequencies[0])
    return frequencies[k]


def _off_partial_db(frequencies, power, fundamental):
    harmonic = np.maximum(np.round(frequencies / fundamental), 1.0)
    distance = np.abs(frequencies - harmonic * fundamental)
    on = distance <= np.maximum(0.015 * harmonic * fundamental, 8.0)
    return 10.0 * np.log10(max(power[~on].sum(), 1e-30) / max(power.sum(), 1e-30))


def measure_note(played, heard, note, shift):
    """(pitch error in cents, off-partial dB) of one note."""
    ratio = 2.0 ** (shift / 12.0)
    f_in, p_in = _spectrum(played)
    f_out, p_out = _spectrum(heard)
    dominant = _peak_hz(f_out, p_out, LOWEST_HZ, HIGHEST_HZ)
    expected = dominant / ratio
    source = _peak_hz(f_in, p_in, expected * 2 ** (-0.5 / 12), expected * 2 ** (0.5 / 12))
    error = 1200.0 * np.log2(dominant / (source * ratio))
    return error, _off_partial_db(f_out, p_out, _note_hz(note) * ratio)


def _notes():
    return [(0.25 + i * (NOTE_SECONDS + GAP_SECONDS), NOTE_SECONDS, note, VELOCITY) for i, note in enumerate(NOTES)]


def _render(samples, folder, shift, quality):
    source = folder / "capo-in.wav"
    output = folder / f"capo-{shift}-{quality}.wav"
    renders.write_float_wav(source, samples)
    command = [str(renders.RENDER_TOOL), "--set", "bypass=0", "--set", f"capo={shift}",
               "--set", f"capoQuality={quality}", str(source), str(output)]
    result = subprocess.run(command, capture_output=True, text=True, env=renders._render_env(folder))
    if result.returncode != 0:
        renders.fail(f"tambrel-render failed on the capo at {shift}: {result.stderr.strip()}")
    rate, out = renders.read_wav(output)
    if rate != renders.SAMPLE_RATE or len(out) != len(samples):
        renders.fail(f"tambrel-render returned {len(out)} frames at {rate} Hz for the capo at {shift}")
    return renders.mono(out)


def measure(folder):
    """{(mode, shift): (mean |cents|, worst |cents|, mean off-partial dB)} and the input's floor."""
    notes = _notes()
    played = renders.mono(renders.synthesise(notes, renders.ELECTRIC_PROGRAM, folder, "capo-notes"))
    spans = [(int((start + SPAN[0]) * renders.SAMPLE_RATE), int((start + SPAN[1]) * renders.SAMPLE_RATE))
             for start, _, _, _ in notes]
    floor = np.mean([_off_partial_db(*_spectrum(played[a:b]), _note_hz(note))
                     for (a, b), (_, _, note, _) in zip(spans, notes)])
    table = {}
    for name, quality in MODES:
        for shift in SHIFTS:
            heard = _render(played, folder, shift, quality)
            results = [measure_note(played[a:b], heard[a:b], note, shift)
                       for (a, b), (_, _, note, _) in zip(spans, notes)]
            errors = np.abs([error for error, _ in results])
            table[(name, shift)] = (errors.mean(), errors.max(), np.mean([off for _, off in results]))
    return table, floor


def print_table(table, floor):
    print(f"Capo in tune: {len(NOTES)} clean-electric notes (E2 .. F4), {SPAN[0]} .. {SPAN[1]} s of each")
    print("mode".ljust(14) + "shift".rjust(6) + "mean |cents|".rjust(14) + "worst |cents|".rjust(15)
          + "off-partial dB".rjust(16))
    for (name, shift), (mean, worst, off) in table.items():
        print(name.ljust(14) + f"{shift:+d}".rjust(6) + f"{mean:.2f}".rjust(14) + f"{worst:.2f}".rjust(15)
              + f"{off:.1f}".rjust(16))
    print(f"the input's own off-partial energy: {floor:.1f} dB")
