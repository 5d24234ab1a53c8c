#!/usr/bin/python3
"""Writes Tambrel's built-in body images: the filters that make its chain at
the factory default preset sound like a miked steel-string acoustic
(resources/body_image.wav) and a miked nylon-string acoustic
(resources/body_image_nylon.wav).

The same design material (material.design_set: single notes E2..E5 and a
strummed and fingerpicked phrase) is rendered by the FluidR3 General MIDI
sound font as a clean electric (program 27) and as each acoustic (steel
program 25, nylon program 24), dry, at 48 kHz.

First pass: the electric goes through tambrel-render at "Default Voss" with
the image off, and the image is the smoothed, limited ratio of the
acoustic's long-term average spectrum to the chain's, made minimum-phase
(see image_design.py).

Second pass: the stage sits before the tone controls (attack shaper,
exciter, filters, EQ, compressor, reverb), and they are not all linear: the
attack shaper's gain follows the waveform, so it adds distortion of the
middle to the top octaves, which the chain has darkened; a lift of the top
octaves by the image comes out a good deal smaller. So the electric is
rendered again with the image at 100 %, the image's own response is divided
out of that render's LTAS (what is left is the source the image really
works on), and the curve is designed again against it between 80 Hz and
12.5 kHz, fading to the first pass's curve at 60 Hz and 16 kHz. This is
repeated SECOND_PASSES times, a fixed number, so the result depends on the
material alone.

The built-in images are shaped with image_design.BUILT_IN: 1/4 octave and
+-36 dB (knee at 30 dB); a measured image keeps 1/6 octave and +-18 dB.
Once the attack shaper's distortion has to be lifted over, the steel-string
needs about +35 dB at 7..10 kHz, where +-18 dB stopped at 17 dB and left the
render 10..17 dB short; at 36 dB the design material's fit stops improving.
1/4 octave rather than 1/6: the design material holds only a few notes, and
at 1/6 octave the curve follows their partials, which other notes do not
share (see sound_benchmark.py for the figures on held-out material).

Every item weighs the same: each one's LTAS is loudness-normalised before
they are averaged. Each file is 4096 taps of mono 32-bit float at 48 kHz,
scaled so that the chain's output of the design material keeps its
K-weighted loudness through it (its level for noise is printed). Everything
runs in a temporary folder and every random choice is seeded, so two runs
write the same bytes.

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

import guitars              # noqa: E402
import image_design         # noqa: E402
import material             # noqa: E402
import renders              # noqa: E402
import spectra              # noqa: E402

SECOND_PASSES = 2     # the design material changes by less than 0.01 dB after two


def averaged_ltas(recordings):
    """Mean of the recordings' loudness-normalised LTAS."""
    spectra_ = [spectra.loudness_normalised(*spectra.ltas(r)) for r in recordings]
    return np.mean(spectra_, axis=0)


def render_design_set(folder, acoustic_guitars):
    """{"electric", "chain", KEY...}: lists of recordings, one per design item;
    "chain" is the electric through the chain with the image off, KEY each
    acoustic guitar's render."""
    params = renders.render_tool_params(folder)
    image_off = ["bodyMix=0"] if "bodyMix" in params else []
    out = {"electric": [], "chain": [], **{guitar.key: [] for guitar in acoustic_guitars}}
    for name, notes in material.design_set().items():
        print(f"rendering {name} ({len(notes)} notes)")
        electric = renders.mono(renders.synthesise(notes, renders.ELECTRIC_PROGRAM, folder, f"{name}-electric"))
        out["electric"].append(electric)
        out["chain"].append(renders.run_chain(electric, folder, name, image_off))
        for guitar in acoustic_guitars:
            out[guitar.key].append(renders.synthesise(notes, guitar.program, folder, f"{name}-{guitar.key}"))
    return out


def chain_with_image(electrics, image, folder, tag):
    """The electric recordings through the chain with image at 100 %."""
    path = folder / f"{tag}.wav"
    renders.write_float_wav(path, image.astype(np.float32))
    return [renders.run_chain(electric, folder, f"{tag}-{i}", ["bodyMix=100"], path)
            for i, electric in enumerate(electrics)]


def design_fit_db(rendered, acoustics):
    """Mean LTAS distance of the renders to the acoustic, over the design items."""
    return float(np.mean([spectra.ltas_distance_db(r, a) for r, a in zip(rendered, acoustics)]))


def design(guitar, recordings, folder, passes=SECOND_PASSES, shaping=image_design.BUILT_IN, on_pass=None):
    """The image for guitar, and what it was made from (for the plot).
    on_pass(number, image), if given, sees the image after every pass."""
    freqs, _ = spectra.ltas(recordings["chain"][0])
    acoustics = recordings[guitar.key]
    chain_psd = averaged_ltas(recordings["chain"])
    acoustic_psd = averaged_ltas(acoustics)
    ratio_db, first_pass_db = image_design.target_gain_db(freqs, chain_psd, acoustic_psd, shaping)
    gain_db = first_pass_db
    image = image_design.body_image(gain_db, freqs, chain_psd)
    print(f"{guitar.description}: LTAS distance of the design material to it, chain alone "
          f"{design_fit_db(recordings['chain'], acoustics):.2f} dB")
    for number in range(passes + 1):
        if on_pass:
            on_pass(number, image)
        rendered = chain_with_image(recordings["electric"], image, folder, f"{guitar.key}-pass{number}")
        label = "first pass" if number == 0 else f"second pass {number}"
        print(f"  {label}: with the image at 100 % {design_fit_db(rendered, acoustics):.2f} dB")
        if number < passes:
            gain_db = image_design.second_pass_gain_db(freqs, averaged_ltas(rendered), image, acoustic_psd,
                                                       first_pass_db, shaping)
            image = image_design.body_image(gain_db, freqs, chain_psd)
    electric_psd = averaged_ltas(recordings["electric"])
    plot_data = (freqs, electric_psd, chain_psd, acoustic_psd, averaged_ltas(rendered), ratio_db, gain_db)
    return image.astype(np.float32), plot_data


def report_image(image, gain_db, freqs):
    band = (image_design.DESIGN_GRID >= 80) & (image_design.DESIGN_GRID <= 12500)
    error, where = image_design.shape_error_db(image, gain_db)
    print(f"  image: designed {gain_db[band].min():+.1f} .. {gain_db[band].max():+.1f} dB "
          f"(80 Hz .. 12.5 kHz), realised within {error:.2f} dB (worst at {where:.0f} Hz)")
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
    renders.require_tools()

    with tempfile.TemporaryDirectory(prefix="tambrel-body-") as temp:
        folder = Path(temp)
        recordings = render_design_set(folder, chosen)
        for guitar in chosen:
            image, plot_data = design(guitar, recordings, folder)
            out = args.out or guitar.image
            renders.write_float_wav(out, image)
            freqs, gain_db = plot_data[0], plot_data[-1]
            report_image(image, gain_db, freqs)
            if args.plot:
                import body_plot
                body_plot.plot(args.plot / f"body_image_{guitar.key}.png", guitar.description, plot_data, image)
            print(f"{out}: {out.stat().st_size} bytes")


if __name__ == "__main__":
    main(sys.argv[1:])
