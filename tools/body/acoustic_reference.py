#!/usr/bin/python3
"""Writes the acoustic reference spectra: resources/acoustic/steel.csv and
resources/acoustic/nylon.csv, the long-term average spectrum (LTAS) a fit
towards a steel-string or a nylon-string acoustic aims at
(tambrel-capture --acoustic steel|nylon).

Each reference is made of more than one instrument: the design material
(material.design_set: single notes E2..E5 at two velocities, and a strummed
and fingerpicked phrase) rendered by two General MIDI sound fonts, FluidR3
(fluid-soundfont-gm) and TimGM6mb (timgm6mb-soundfont), as the steel-string
(program 25) or the nylon-string (program 24) acoustic, dry, at 48 kHz.
So a source is one (sound font, item) render: four for each acoustic.

For each source: its LTAS (spectra.ltas: Welch, 16384-point Hann segments),
smoothed in power onto the grid by a Hann window over log frequency half an
octave wide in all (1/4 octave at half height, SMOOTHING_OCTAVES), in dB,
normalised so that its mean over the grid points from 200 Hz to 5 kHz is
0 dB. Then the sources are averaged in dB, every item of a font weighing the
same and every font weighing the same, and normalised again.

Why that wide: the design notes lie a minor third (1/4 octave) apart, and
up to about 2 kHz their partials make a comb of that spacing and finer,
10..20 dB deep, that 1/12 octave leaves standing. A comb says which notes
were played, not what the guitar sounds like; a Hann window half an octave
wide has its nulls at ripples of 1/4, 1/6, 1/8 .. octave, so it takes the
comb out and keeps the body's broad shape (the rise to E2, the hump at
150..250 Hz, the fall above 3 kHz).

The grid is the one ImageDesign's designGrid uses: 20 * 2**(k/48) Hz,
k = 0..491 (20 Hz to just above 24 kHz; the last point, past the Nyquist
frequency, holds the level at 24 kHz). Each line is frequency_hz,level_db
(a power spectral density in dB), after comment lines starting with '#'.
Deterministic: the same bytes every time.

    /usr/bin/python3 tools/body/acoustic_reference.py [--guitar steel|nylon] [--out-dir DIR]
"""
import argparse
import sys
import tempfile
from pathlib import Path

sys.dont_write_bytecode = True      # keep the source tree clean
sys.path.insert(0, str(Path(__file__).resolve().parent))

import numpy as np          # noqa: E402

import guitars              # noqa: E402
import material             # noqa: E402
import renders              # noqa: E402
import spectra              # noqa: E402

FONTS = ("FluidR3", "TimGM6mb")
GRID = 20.0 * 2.0 ** (np.arange(492) / 48.0)
SMOOTHING_OCTAVES = 0.5             # the Hann window's full width: 1/4 octave at half height
NORMALISED_BAND = (200.0, 5000.0)   # the mean of the grid points in it is 0 dB
OUT_DIR = renders.REPO / "resources" / "acoustic"


def normalised_db(level_db):
    band = (GRID >= NORMALISED_BAND[0]) & (GRID <= NORMALISED_BAND[1])
    return level_db - np.mean(level_db[band])


def smoothing_weights(freqs):
    """(len(GRID), len(freqs)) rows of Hann weights over log frequency,
    SMOOTHING_OCTAVES wide in all, each row summing to 1. A grid point past
    the last frequency takes the last frequency's row."""
    centres = np.minimum(GRID, freqs[-1])
    with np.errstate(divide="ignore"):
        distance = np.log2(np.maximum(freqs, 1e-9)[None, :] / centres[:, None]) / SMOOTHING_OCTAVES
    weights = np.where(np.abs(distance) < 0.5, np.cos(np.pi * distance) ** 2, 0.0)
    weights[:, 0] = 0.0                 # DC
    return weights / weights.sum(axis=1, keepdims=True)


def grid_db(freqs, psd):
    """psd smoothed on the grid, in dB, normalised."""
    return normalised_db(10 * np.log10(smoothing_weights(freqs) @ psd + 1e-30))


def source_spectra(guitar, folder):
    """{font: [grid dB of each design item]}."""
    out = {}
    for font in FONTS:
        path = renders.SOUND_FONTS[font][0]
        out[font] = []
        for item, notes in material.design_set().items():
            print(f"{guitar.key}: rendering {item} ({len(notes)} notes) with {font}", file=sys.stderr)
            samples = renders.synthesise(notes, guitar.program, folder, f"{guitar.key}-{font}-{item}", path)
            out[font].append(grid_db(*spectra.ltas(samples)))
    return out


def reference_db(sources):
    """The sources' mean in dB: each font's items, then the fonts."""
    return normalised_db(np.mean([np.mean(items, axis=0) for items in sources.values()], axis=0))


def csv_text(guitar, level_db, sources):
    items = ", ".join(material.design_set())
    spread = max(float(np.max(np.abs(np.mean(s, axis=0) - level_db)[(GRID >= 80) & (GRID <= 12500)]))
                 for s in sources.values())
    lines = [
        f"# Tambrel's acoustic reference: the long-term average spectrum of a {guitar.description}.",
        "# Made by tools/body/acoustic_reference.py (bash scripts/acoustic-reference.sh); do not edit by hand.",
        f"# Sources: General MIDI program {guitar.program} of the sound fonts {' and '.join(FONTS)}, rendered",
        f"# dry by fluidsynth at 48 kHz, playing tools/body/material.py's design set ({items}).",
        "# Each source's LTAS (Welch, 16384-point Hann) is smoothed in power by a Hann window over log",
        "# frequency 1/2 octave wide (1/4 octave at half height: no comb of the notes played is left),",
        "# normalised, and the sources averaged in dB (each font and each of its items weighing the",
        "# same) and normalised again.",
        f"# The fonts differ from this mean by at most {spread:.1f} dB between 80 Hz and 12.5 kHz.",
        "# Grid: 20 * 2**(k/48) Hz, k = 0..491 (the last point, past 24 kHz, holds the level at 24 kHz).",
        "# Level: power spectral density in dB, its mean over the grid points from 200 Hz to 5 kHz 0 dB.",
        "# frequency_hz,level_db",
    ]
    lines += [f"{f:.4f},{level:.3f}" for f, level in zip(GRID, level_db)]
    return "\n".join(lines) + "\n"


def main(argv):
    parser = argparse.ArgumentParser(description="Writes the acoustic reference spectra.")
    parser.add_argument("--guitar", choices=sorted(guitars.BY_KEY), help="write only this reference")
    parser.add_argument("--out-dir", type=Path, default=OUT_DIR, help=f"write KEY.csv here (default {OUT_DIR})")
    args = parser.parse_args(argv)
    chosen = [guitars.BY_KEY[args.guitar]] if args.guitar else list(guitars.ALL)
    renders.require_synthesiser(FONTS)
    args.out_dir.mkdir(parents=True, exist_ok=True)
    with tempfile.TemporaryDirectory(prefix="tambrel-acoustic-") as temp:
        for guitar in chosen:
            sources = source_spectra(guitar, Path(temp))
            level_db = reference_db(sources)
            out = args.out_dir / f"{guitar.key}.csv"
            out.write_text(csv_text(guitar, level_db, sources), encoding="utf-8")
            print(f"{out}: {len(GRID)} points, {level_db[(GRID >= 80) & (GRID <= 12500)].min():+.1f} .. "
                  f"{level_db[(GRID >= 80) & (GRID <= 12500)].max():+.1f} dB over 80 Hz .. 12.5 kHz")


if __name__ == "__main__":
    main(sys.argv[1:])
