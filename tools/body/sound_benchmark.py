#!/usr/bin/python3
"""How close Tambrel's built-in body images bring an electric to a miked
steel-string and a miked nylon-string acoustic.

Renders the held-out material (material.held_out_set: notes and a phrase the
images were not designed from) with the FluidR3 General MIDI sound font as a
clean electric and as each acoustic, plays the electric through
tambrel-render at the factory default preset with bodyMix 0 and with each
image at 100 %, and prints, for each guitar, the LTAS distance of each to
that acoustic: the mean absolute difference, in dB, of loudness-normalised
third-octave long-term average spectra over 80 Hz .. 12.5 kHz. Smaller is
closer.

The images are the files in resources/ (given to the render with --body-ir,
so a tambrel-render built before they changed measures them all the same).
With --body-ir FILE the render also runs with that image, measured against
both acoustics. A tambrel-render without the bodyMix parameter cannot apply
an image itself; then the image is convolved with the bodyMix-0 output
instead and the column is marked as an estimate (the real stage sits before
the tone controls, so for a chain that is not linear the figures differ).

    /usr/bin/python3 tools/body/sound_benchmark.py [--body-ir FILE]
"""
import argparse
import sys
import tempfile
from pathlib import Path

sys.dont_write_bytecode = True      # keep the source tree clean
sys.path.insert(0, str(Path(__file__).resolve().parent))

from scipy import signal    # noqa: E402

import capo_quality         # noqa: E402
import guitars              # noqa: E402
import material             # noqa: E402
import renders              # noqa: E402
import spectra              # noqa: E402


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


def outputs(electric, folder, item, has_body_mix, images):
    """{"electric DI", "image off", image path...}: what Tambrel plays, with
    each image at 100 % (or estimated after the chain)."""
    off = ["bodyMix=0"] if has_body_mix else []
    out = {"electric DI": electric, "image off": renders.run_chain(electric, folder, f"{item}-off", off)}
    for number, (path, samples) in enumerate(images.items()):
        if has_body_mix:
            out[path] = renders.run_chain(electric, folder, f"{item}-{number}", ["bodyMix=100"], path)
        else:
            out[path] = image_after_chain(out["image off"], samples)
    return out


def measure(folder, has_body_mix, body_ir):
    """{guitar key: {item: {heading: distance dB}}} over the held-out items."""
    paths = [guitar.image for guitar in guitars.ALL] + ([body_ir] if body_ir else [])
    images = {path: load_image(path) for path in paths}     # fail early
    mark = "" if has_body_mix else "*"
    tables = {guitar.key: {} for guitar in guitars.ALL}
    for item, notes in material.held_out_set().items():
        print(f"rendering {item} ({len(notes)} notes)", file=sys.stderr)
        electric = renders.mono(renders.synthesise(notes, renders.ELECTRIC_PROGRAM, folder, f"{item}-electric"))
        played = outputs(electric, folder, item, has_body_mix, images)
        for guitar in guitars.ALL:
            acoustic = renders.synthesise(notes, guitar.program, folder, f"{item}-{guitar.key}")
            row = {"electric DI": played["electric DI"], "chain, image off": played["image off"],
                   f"{guitar.key} image{mark}": played[guitar.image]}
            if body_ir:
                row[f"{body_ir.name}{mark}"] = played[body_ir]
            tables[guitar.key][item] = {heading: spectra.ltas_distance_db(output, acoustic)
                                        for heading, output in row.items()}
    return tables


def print_table(description, table):
    headings = list(next(iter(table.values())))
    width = max(18, *(len(h) + 2 for h in headings))
    print(f"LTAS distance to the {description} (dB; third octaves 80 Hz .. 12.5 kHz)")
    print("held-out material".ljust(18) + "".join(h.rjust(width) for h in headings))
    for item, row in table.items():
        print(item.ljust(18) + "".join(f"{row[h]:.2f}".rjust(width) for h in headings))
    mean = {h: sum(row[h] for row in table.values()) / len(table) for h in headings}
    print("mean".ljust(18) + "".join(f"{mean[h]:.2f}".rjust(width) for h in headings))
    headings = list(mean)
    verdict = "closer" if mean[headings[2]] < mean[headings[1]] else "NOT closer"
    print(f"the {headings[2]} at 100 % is {verdict} to the acoustic than the chain alone "
          f"({mean[headings[2]]:.2f} vs {mean[headings[1]]:.2f} dB)")


def main(argv):
    parser = argparse.ArgumentParser(description="LTAS distance of Tambrel's output to miked acoustics.")
    parser.add_argument("--body-ir", type=Path, help="also measure this body image (mono WAV)")
    parser.add_argument("--capo-only", action="store_true", help="measure only how the capo keeps notes in tune")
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
        tables = {} if args.capo_only else measure(folder, has_body_mix, args.body_ir)
        capo_table, capo_floor = capo_quality.measure(folder)

    for guitar in guitars.ALL if tables else []:
        print_table(guitar.description, tables[guitar.key])
        print()
    capo_quality.print_table(capo_table, capo_floor)


if __name__ == "__main__":
    main(sys.argv[1:])
