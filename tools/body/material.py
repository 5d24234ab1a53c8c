"""What the guitars play: single notes across the neck, chord strums and a
phrase, split into a design set and a held-out set.

The body image is designed from the design set only; the sound benchmark
measures it on the held-out set, whose notes, chords and phrase the design
never sees. Notes are MIDI numbers (E2 = 40, E5 = 76); every list is
(start_s, duration_s, note, velocity). Timing and velocity are humanised
with a fixed seed, so the material is the same on every run.
"""
import numpy as np

SEED = 20261218

# Single notes: every third semitone from E2 for the design, the semitones
# between them for the held-out set, each at a soft and a firm velocity.
DESIGN_NOTES = list(range(40, 77, 3))        # E2 G2 A#2 ... E5
HELD_OUT_NOTES = list(range(42, 76, 3))      # F#2 A2 C3 ... D#5
NOTE_SECONDS = 1.6
NOTE_GAP_SECONDS = 0.4
VELOCITIES = (72, 108)

# Chord voicings, low string to high, as a guitarist frets them.
CHORDS = {
    "E": [40, 47, 52, 56, 59, 64],
    "A": [45, 52, 57, 61, 64],
    "G": [43, 47, 50, 55, 59, 67],
    "C": [48, 52, 55, 60, 64],
    "D": [50, 57, 62, 66],
    "Am": [45, 52, 57, 60, 64],
    "F": [41, 48, 53, 57, 60, 65],
    "Dm": [50, 57, 62, 65],
    "B7": [47, 51, 57, 59, 66],
    "Em": [40, 47, 52, 55, 59, 64],
}
DESIGN_PROGRESSION = ["E", "A", "G", "D", "C", "G", "E", "A"]
HELD_OUT_PROGRESSION = ["Am", "F", "Dm", "B7", "Em", "Am"]

# The design's fingerpicked pattern (string indices into the chord, bass first)
# and the held-out set's single-line melody (note, beats) in A minor, up the neck.
PICKING_PATTERN = [0, 2, 3, 4, 3, 2, 1, 3]
HELD_OUT_MELODY = [
    (57, 1), (60, 1), (62, 1), (64, 2), (67, 1), (69, 2), (72, 1), (74, 1),
    (76, 2), (74, 1), (72, 1), (69, 2), (67, 1), (64, 1), (62, 1), (60, 1), (57, 3),
]
BEAT_SECONDS = 0.45


def _humanise(rng, notes, timing=0.006, velocity=8):
    out = []
    for start, duration, note, vel in notes:
        start = max(0.0, start + rng.uniform(-timing, timing))
        vel = int(np.clip(vel + rng.integers(-velocity, velocity + 1), 1, 127))
        out.append((start, duration, note, vel))
    return out


def single_notes(notes):
    out, t = [], 0.25
    for velocity in VELOCITIES:
        for note in notes:
            out.append((t, NOTE_SECONDS, note, velocity))
            t += NOTE_SECONDS + NOTE_GAP_SECONDS
    return out


def strum(start, chord, up, velocity, spread=0.012, ring=0.85):
    strings = list(reversed(chord)) if up else chord
    return [(start + i * spread, ring, note, velocity - (10 if up else 0)) for i, note in enumerate(strings)]


def strummed_progression(progression, start=0.25):
    """Down, down-up, up-down-up per bar: a common folk rhythm."""
    out, t = [], start
    rhythm = [(0.0, False), (1.0, False), (1.5, True), (2.5, True), (3.0, False), (3.5, True)]
    for name in progression:
        for beat, up in rhythm:
            out += strum(t + beat * BEAT_SECONDS, CHORDS[name], up, 100)
        t += 4 * BEAT_SECONDS
    out += strum(t, CHORDS[progression[0]], False, 105, ring=2.5)
    return out, t + 3.0


def fingerpicked(progression, start):
    out, t = [], start
    step = BEAT_SECONDS / 2
    for name in progression:
        chord = CHORDS[name]
        for i, index in enumerate(PICKING_PATTERN):
            out.append((t + i * step, 1.2, chord[min(index, len(chord) - 1)], 88 if i else 98))
        t += len(PICKING_PATTERN) * step
    return out, t + 2.0


def melody(start):
    out, t = [], start
    for note, beats in HELD_OUT_MELODY:
        out.append((t, beats * BEAT_SECONDS * 0.95, note, 96))
        t += beats * BEAT_SECONDS
    return out, t + 2.0


def design_set():
    """{name: notes} of the material the image is designed from."""
    rng = np.random.default_rng(SEED)
    strums, t = strummed_progression(DESIGN_PROGRESSION)
    picked, _ = fingerpicked(["G", "D", "E", "C"], t)
    return {
        "design-notes": _humanise(rng, single_notes(DESIGN_NOTES)),
        "design-phrase": _humanise(rng, strums + picked),
    }


def held_out_set():
    """{name: notes} of the material only the benchmark plays."""
    rng = np.random.default_rng(SEED + 1)
    strums, t = strummed_progression(HELD_OUT_PROGRESSION)
    line, _ = melody(t)
    return {
        "held-out-notes": _humanise(rng, single_notes(HELD_OUT_NOTES)),
        "held-out-phrase": _humanise(rng, strums + line),
    }
