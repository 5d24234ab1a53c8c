#!/usr/bin/python3
"""Writes resources/body_image.wav: the built-in body image, the filter that
makes Tambrel's chain at the factory default preset sound like a miked
steel-string acoustic.

The same design material (material.design_set: single notes E2..E5 and a
strummed and fingerpicked phrase) is rendered by the FluidR3 General MIDI
sound font as a clean electric (program 27) and as a steel-string acoustic
(program 25), dry, at 48 kHz. The electric goes through tambrel-render at
"Default Voss" with the image off; the image is the smoothed, limited ratio
of the acoustic's long-term average spectrum to the chain's, made
minimum-phase (see image_design.py). Both items weigh the same: each one's
LTAS is loudness-normalised before they are averaged.

The file is 4096 taps of mono 32-bit float at 48 kHz, scaled so that the
chain's output of the design material keeps its K-weighted loudness through
it (its level for noise is printed). Everything runs in a temporary folder
and every random choice is seeded, so two runs write the same bytes.

    /usr/bin/python3 tools/body/make_body_image.py [OUT.wav] [--plot DIR]

--plot DIR also draws the design into DIR/body_image.png.
"""
import sys
import tempfile
from pathlib import Path

sys.dont_write_bytecode = True      # keep the source tree clean
sys.path.insert(0, str(Path(__file__).resolve().parent))

import numpy as np          # noqa: E402
from scipy import signal    # noqa: E402

import image_design         # noqa: E402
import material             # noqa: E402
import renders              # noqa: E402
import spectra              # noqa: E402

OUTPUT = renders.REPO / "resources" / "body_image.wav"


def averaged_ltas(recordings):
    """Mean of the recordings' loudness-normalised LTAS."""
    spectra_ = [spectra.loudness_normalised(*spectra.ltas(r)) for r in recordings]
    return np.mean(spectra_, axis=0)


def render_design_set(folder):
    """{"electric", "chain", "acoustic"}: lists of recordings, one per design item."""
    params = renders.render_tool_params(folder)
    image_off = ["bodyMix=0"] if "bodyMix" in params else []
    out = {"electric": [], "chain": [], "acoustic": []}
    for name, notes in material.design_set().items():
        print(f"rendering {name} ({len(notes)} notes)")
        electric = renders.mono(renders.synthesise(notes, renders.ELECTRIC_PROGRAM, folder, f"{name}-electric"))
        out["electric"].append(electric)
        out["chain"].append(renders.run_chain(electric, folder, name, image_off))
        out["acoustic"].append(renders.synthesise(notes, renders.ACOUSTIC_PROGRAM, folder, f"{name}-acoustic"))
    return out


def report_fit(recordings, image):
    """LTAS distance to the acoustic on the design set, chain alone and with
    the image applied after it (what the stage does for a linear chain)."""
    for chain, acoustic in zip(recordings["chain"], recordings["acoustic"]):
        shaped = signal.fftconvolve(chain, image[:, None], axes=0)[:len(chain)]
        before = spectra.ltas_distance_db(chain, acoustic)
        after = spectra.ltas_distance_db(shaped, acoustic)
        print(f"  design fit: chain {before:.2f} dB -> with image {after:.2f} dB")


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
    out, plot_folder = OUTPUT, None
    args = list(argv)
    if "--plot" in args:
        index = args.index("--plot")
        plot_folder = Path(args[index + 1])
        del args[index:index + 2]
    if args:
        out = Path(args[0])
    renders.require_tools()

    with tempfile.TemporaryDirectory(prefix="tambrel-body-") as temp:
        recordings = render_design_set(Path(temp))
    freqs, _ = spectra.ltas(recordings["acoustic"][0])
    chain_psd = averaged_ltas(recordings["chain"])
    acoustic_psd = averaged_ltas(recordings["acoustic"])
    ratio_db, gain_db = image_design.target_gain_db(freqs, chain_psd, acoustic_psd)
    image = image_design.body_image(gain_db, freqs, chain_psd).astype(np.float32)

    renders.write_float_wav(out, image)
    report_fit(recordings, image)
    report_image(image, gain_db, freqs)
    if plot_folder:
        import body_plot
        electric_psd = averaged_ltas(recordings["electric"])
        body_plot.plot(plot_folder, freqs, electric_psd, chain_psd, acoustic_psd, ratio_db, gain_db, image)
    print(f"{out}: {out.stat().st_size} bytes")


if __name__ == "__main__":
    main(sys.argv[1:])
