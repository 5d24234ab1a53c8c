#!/usr/bin/python3
"""Writes Tambrel's built-in body images: the filters that move its chain at
the factory default preset towards a miked steel-string acoustic
(resources/body_image.wav) and a miked nylon-string acoustic
(resources/body_image_nylon.wav), on whatever pickup plays into it.

A built-in image plays on guitars nobody measured, so it is moderate and
made from more than one pickup rather than exact for one. The design
material (material.design_set: single notes E2..E5 and a strummed and
fingerpicked phrase) is rendered as a clean electric (General MIDI program
27) by two sound fonts with different samples, FluidR3 and TimGM6mb, dry,
at 48 kHz, and each render goes through tambrel-render at "Default Voss"
with the image off.

Each of those chain outputs is fitted to the acoustic's reference spectrum
(resources/acoustic/KEY.csv, itself an average of both fonts' acoustics)
as `tambrel-capture --acoustic` fits one: its LTAS smoothed in power by a
Hann window half an octave wide over log frequency, levelled (mean over
200 Hz .. 5 kHz at 0 dB), and the reference over it in dB. Each font's
fits are averaged in dB (its notes and its phrase weighing the same).

The image keeps only what both fonts' fits agree on: at each frequency the
smaller of their two lifts, or of their two cuts, and 0 dB where one lifts
and the other cuts. The pickups differ most in the top octaves (FluidR3's
chain output lacks them, TimGM6mb's has too much), and an average there
lifts one past the acoustic or cuts the other's loudness away: averaged,
the nylon-string image made TimGM6mb's phrase 2.5 dB quieter. That curve
is scaled by CURVE_SCALE and soft-limited to +-LIMIT_DB (bending from
+-KNEE_DB), so that a pickup unlike both is moved part of the way rather
than past the acoustic; with no boost below 60 Hz or above 16 kHz, made
minimum-phase, 4096 taps of mono 32-bit float at 48 kHz (image_design.py).

Level: each file is scaled so that the average of the chain outputs
(loudness-normalised, then averaged) keeps its K-weighted loudness through
it; the player scales every image again by its own guitar weighting when
it loads one. A moderate curve has little gain to swing between guitars.

Nothing is rendered with the image on and nothing is corrected in further
passes: correcting on the design material is what made the former images
exact for one font and harmful on others. Everything runs in a temporary
folder and nothing is random, so two runs write the same bytes.

    /usr/bin/python3 tools/body/make_body_image.py [--guitar steel|nylon] [--out FILE] [--plot DIR]

Without --guitar both images are made; --out (with --guitar) writes the
image elsewhere; --plot DIR also draws each design into DIR/body_image_KEY.png.
"""
import argparse
import sys
import tempfile
from pathlib import Path

sys.dont_write_bytecode = True      # keep the source tree clean
sys.path.insert(0, str(Path(__file__).resolve().parent))

import numpy as np          # noqa: E402

import acoustic_reference   # noqa: E402
import guitars              # noqa: E402
import image_design         # noqa: E402
import material             # noqa: E402
import renders              # noqa: E402
import spectra              # noqa: E402

FONTS = ("FluidR3", "TimGM6mb")
CURVE_SCALE = 0.75      # of the agreed fit, in dB: at 1.0 the design material's level moved 0.8 dB
LIMIT_DB = 8.0
KNEE_DB = 6.0
GRID = image_design.DESIGN_GRID
REFERENCES = renders.REPO / "resources" / "acoustic"


def reference_db(guitar):
    """The acoustic's reference spectrum on GRID, in dB (levelled)."""
    rows = [line.split(",") for line in (REFERENCES / f"{guitar.key}.csv").read_text(encoding="utf-8").splitlines()
            if line and not line.startswith("#")]
    freqs = np.array([float(f) for f, _ in rows])
    if len(freqs) != len(GRID) or not np.allclose(freqs, GRID, rtol=1e-5):
        renders.fail(f"{REFERENCES / guitar.key}.csv is not on the design grid")
    return np.array([float(level) for _, level in rows])


def render_chain_outputs(folder):
    """{font: [chain output of each design item]}, the image off."""
    params = renders.render_tool_params(folder)
    image_off = ["bodyMix=0"] if "bodyMix" in params else []
    out = {}
    for font in FONTS:
        path = renders.SOUND_FONTS[font][0]
        out[font] = []
        for name, notes in material.design_set().items():
            print(f"rendering {name} ({len(notes)} notes) with {font}")
            electric = renders.mono(renders.synthesise(notes, renders.ELECTRIC_PROGRAM, folder,
                                                       f"{font}-{name}-electric", path))
            out[font].append(renders.run_chain(electric, folder, f"{font}-{name}", image_off))
    return out


def fitted_db(outputs, wanted_db):
    """Each font's fit of its chain outputs to wanted_db, {font: curve},
    and the curve they agree on."""
    per_font = {font: np.mean([wanted_db - acoustic_reference.grid_db(*spectra.ltas(r)) for r in items], axis=0)
                for font, items in outputs.items()}
    return per_font, agreed_db(list(per_font.values()))


def agreed_db(curves):
    """What every curve asks for: at each frequency the smallest lift (or
    cut) they all share, and 0 dB where one lifts and another cuts."""
    curves = np.array(curves)
    lift = np.maximum(np.min(curves, axis=0), 0.0)
    cut = np.minimum(np.max(curves, axis=0), 0.0)
    return lift + cut


def average_chain_psd(outputs):
    """(freqs, mean of the chain outputs' loudness-normalised LTAS)."""
    freqs, _ = spectra.ltas(outputs[FONTS[0]][0])
    per_font = [np.mean([spectra.loudness_normalised(*spectra.ltas(r)) for r in items], axis=0)
                for items in outputs.values()]
    return freqs, np.mean(per_font, axis=0)


def moderate_db(fit_db):
    """The agreed fit scaled, limited and shaped outside the band."""
    limited = image_design.soft_limited(CURVE_SCALE * fit_db, LIMIT_DB, KNEE_DB)
    return image_design.shaped_outside_band(GRID, limited)


def report(guitar, per_font, gain_db, image, freqs):
    band = (GRID >= 80) & (GRID <= 12500)
    for font, curve in per_font.items():
        print(f"  {font}'s fit: {curve[band].min():+.1f} .. {curve[band].max():+.1f} dB (80 Hz .. 12.5 kHz)")
    error, where = image_design.shape_error_db(image, gain_db)
    print(f"  {guitar.description} image: {gain_db[band].min():+.1f} .. {gain_db[band].max():+.1f} dB, "
          f"realised within {error:.2f} dB (worst at {where:.0f} Hz)")
    flat = np.ones_like(freqs)
    pink = np.where(freqs > 0, 1 / np.maximum(freqs, 1.0), 0.0)
    print(f"  level for noise: white {image_design.loudness_gain_db(image, freqs, flat, weighted=False):+.1f} dB "
          f"(energy), pink {image_design.loudness_gain_db(image, freqs, pink):+.1f} dB (K-weighted)")


def main(argv):
    parser = argparse.ArgumentParser(description="Designs Tambrel's built-in body images.")
    parser.add_argument("--guitar", choices=sorted(guitars.BY_KEY), help="make only this image")
    parser.add_argument("--out", type=Path, help="write the image here instead (needs --guitar)")
    parser.add_argument("--plot", type=Path, metavar="DIR", help="also draw each design into DIR")
    args = parser.parse_args(argv)
    if args.out and not args.guitar:
        parser.error("--out needs --guitar")
    chosen = [guitars.BY_KEY[args.guitar]] if args.guitar else list(guitars.ALL)
    renders.require_tools(FONTS)

    with tempfile.TemporaryDirectory(prefix="tambrel-body-") as temp:
        outputs = render_chain_outputs(Path(temp))
    freqs, chain_psd = average_chain_psd(outputs)
    for guitar in chosen:
        wanted_db = reference_db(guitar)
        per_font, fit_db = fitted_db(outputs, wanted_db)
        gain_db = moderate_db(fit_db)
        image = image_design.body_image(gain_db, freqs, chain_psd).astype(np.float32)
        out = args.out or guitar.image
        renders.write_float_wav(out, image)
        report(guitar, per_font, gain_db, image, freqs)
        if args.plot:
            import body_plot
            chain_db = wanted_db - np.mean(list(per_font.values()), axis=0)
            body_plot.plot(args.plot / f"body_image_{guitar.key}.png", guitar.description,
                                    GRID, chain_db, wanted_db, fit_db, gain_db, image)
        print(f"{out}: {out.stat().st_size} bytes")


if __name__ == "__main__":
    main(sys.argv[1:])
