#!/usr/bin/python3
"""How close Tambrel's body image brings an electric to a miked steel-string.

Renders the held-out material (material.held_out_set: notes and a phrase the
built-in image was not designed from) with the FluidR3 General MIDI sound
font as a clean electric and as a steel-string acoustic, plays the electric
through tambrel-render at the factory default preset with bodyMix 0 and
100 %, and prints the LTAS distance of each to the acoustic: the mean
absolute difference, in dB, of loudness-normalised third-octave long-term
average spectra over 80 Hz .. 12.5 kHz. Smaller is closer.

With --body-ir FILE the render also runs with that image. A tambrel-render
without the bodyMix parameter cannot apply the image itself; then the image
is convolved with the bodyMix-0 output instead and the column is marked as
an estimate (the real stage sits before the tone controls, so for a chain
that is not linear the figures differ somewhat).

    /usr/bin/python3 tools/body/sound_benchmark.py [--body-ir FILE]
"""
import argparse
import sys
import tempfile
from pathlib import Path

sys.dont_write_bytecode = True      # keep the source tree clean
sys.path.insert(0, str(Path(__file__).resolve().parent))

from scipy import signal    # noqa: E402

import material             # noqa: E402
import renders              # noqa: E402
import spectra              # noqa: E402

BUILT_IN_IMAGE = renders.REPO / "resources" / "body_image.wav"


def load_image(path):
    """An image file as mono samples at the render rate."""
    try:
        rate, samples = renders.read_wav(path)
    except (OSError, ValueError) as error:
        renders.fail(f"cannot read the body image {path}: {error}")
    samples = renders.mono(samples)
    if rate != renders.SAMPLE_RATE:
        samples = signal.resample_poly(samples, renders.SAMPLE_RATE, rate)
    return samples


def image_after_chain(chain_output, image):
    return signal.fftconvolve(chain_output, image[:, None], axes=0)[:len(chain_output)]


def columns(has_body_mix, body_ir):
    """[(heading, how)]: how is ("chain", settings, body_ir) or ("estimate", image file)."""
    off = ["bodyMix=0"] if has_body_mix else []
    out = [("electric DI", ("direct",)), ("chain, image off", ("chain", off, None))]
    if has_body_mix:
        out.append(("built-in image", ("chain", ["bodyMix=100"], None)))
        if body_ir:
            out.append((f"{body_ir.name}", ("chain", ["bodyMix=100"], body_ir)))
    else:
        out.append(("built-in image*", ("estimate", BUILT_IN_IMAGE)))
        if body_ir:
            out.append((f"{body_ir.name}*", ("estimate", body_ir)))
    return out


def measure(folder, has_body_mix, body_ir):
    """{item: {heading: distance dB}} over the held-out items."""
    table = {}
    images = {path: load_image(path) for path in (BUILT_IN_IMAGE, body_ir) if path}   # fail early
    for item, notes in material.held_out_set().items():
        print(f"rendering {item} ({len(notes)} notes)", file=sys.stderr)
        electric = renders.mono(renders.synthesise(notes, renders.ELECTRIC_PROGRAM, folder, f"{item}-electric"))
        acoustic = renders.synthesise(notes, renders.ACOUSTIC_PROGRAM, folder, f"{item}-acoustic")
        chain_off = None
        row = {}
        for heading, how in columns(has_body_mix, body_ir):
            if how[0] == "direct":
                output = electric
            elif how[0] == "chain":
                output = renders.run_chain(electric, folder, f"{item}-{len(row)}", how[1], how[2])
                chain_off = output if chain_off is None else chain_off
            else:
                output = image_after_chain(chain_off, images[how[1]])
            row[heading] = spectra.ltas_distance_db(output, acoustic)
        table[item] = row
    return table


def print_table(table):
    headings = list(next(iter(table.values())))
    width = max(18, *(len(h) + 2 for h in headings))
    print("LTAS distance to the steel-string acoustic (dB; third octaves 80 Hz .. 12.5 kHz)")
    print("held-out material".ljust(18) + "".join(h.rjust(width) for h in headings))
    for item, row in table.items():
        print(item.ljust(18) + "".join(f"{row[h]:.2f}".rjust(width) for h in headings))
    mean = {h: sum(row[h] for row in table.values()) / len(table) for h in headings}
    print("mean".ljust(18) + "".join(f"{mean[h]:.2f}".rjust(width) for h in headings))
    return mean


def main(argv):
    parser = argparse.ArgumentParser(description="LTAS distance of Tambrel's output to a miked acoustic.")
    parser.add_argument("--body-ir", type=Path, help="also measure this body image (mono WAV)")
    args = parser.parse_args(argv)
    renders.require_tools()
    if args.body_ir and not args.body_ir.is_file():
        renders.fail(f"no such body image: {args.body_ir}")
    if args.body_ir:
        args.body_ir = args.body_ir.resolve()

    with tempfile.TemporaryDirectory(prefix="tambrel-benchmark-") as temp:
        folder = Path(temp)
        has_body_mix = "bodyMix" in renders.render_tool_params(folder)
        if not has_body_mix:
            print("note: this tambrel-render has no bodyMix parameter; the columns marked * apply "
                  "the image after the chain's output, an estimate of the stage", file=sys.stderr)
        table = measure(folder, has_body_mix, args.body_ir)

    mean = print_table(table)
    headings = list(mean)
    verdict = "closer" if mean[headings[2]] < mean[headings[1]] else "NOT closer"
    print(f"the built-in image at 100 % is {verdict} to the acoustic than the chain alone "
          f"({mean[headings[2]]:.2f} vs {mean[headings[1]]:.2f} dB)")


if __name__ == "__main__":
    main(sys.argv[1:])
