#!/usr/bin/python3
"""How close Tambrel's body images bring an electric to a miked steel-string
and a miked nylon-string acoustic, measured with two sound fonts.

For each General MIDI sound font, FluidR3 (fluid-soundfont-gm) and TimGM6mb
(timgm6mb-soundfont), the clean electric (program 27) and the acoustic
(steel program 25, nylon program 24) of that same font play the held-out
material (material.held_out_set: single notes and a TEST phrase that no
image and no reference was made from). The electric goes through
tambrel-render at the factory default preset ("Default Voss", the chain on)
and is compared with the acoustic as:

- electric DI: the electric itself;
- chain alone: the chain with bodyMix 0;
- built-in image: the built-in image for that acoustic (resources/), at
  bodyMix 100;
- fitted image: an image that `tambrel-capture --acoustic steel|nylon
  PICKUP OUT` fits from the font's electric alone, towards the acoustic
  reference spectrum (resources/acoustic/KEY.csv), with PICKUP the
  LEARNING phrase (material.design_set's phrase: strums and fingerpicking
  the test phrase does not hold) played by that font's electric; at
  bodyMix 100. A tambrel-capture that refuses --acoustic leaves the column
  out, with a note;
- with --body-ir FILE, that image too, at bodyMix 100.

The built-in images were designed from FluidR3 renders; the references
average FluidR3 and TimGM6mb. TimGM6mb's electric is an instrument neither
the built-in images nor anything else here was tuned on.

What is printed, for each font and acoustic:

- LTAS distance, dB: the mean absolute difference of loudness-normalised
  third-octave long-term average spectra over 80 Hz .. 12.5 kHz between
  the output and the acoustic playing the same material (spectra.py).
  "notes, one by one": every held-out note (its start to 2 s later)
  measured on its own, the distances averaged: a single note's third
  octaves hold its few partials and the gaps between them, so this is the
  harsher figure; "notes, as one LTAS": all the held-out notes in one
  spectrum, as the benchmark measured them before; "test phrase": the test
  phrase as a whole. Smaller is closer.
- 8 kHz decay ratio: how long the output's top rings against the
  acoustic's. For each held-out note, the octave band around 8 kHz
  (5.66 .. 11.3 kHz, 4th-order Butterworth band-pass) is taken from the
  note's start to 2 s later (the note sounds 1.6 s, then its release), and
  its decay time is the energy-weighted mean time of that band after the
  note's start, sum(t e(t)) / sum(e(t)) with e the squared band signal
  (for an exponential decay this is its energy time constant, T60 / 13.8).
  The ratio is the output's decay time over the acoustic's for the same
  note, as a geometric mean over the notes: 1 rings as long, 2 twice as
  long. An image is a filter a few milliseconds long, so it barely moves
  this figure: it says what a body image cannot do.

And for each image at 100 % against bodyMix 0 (with the image loaded; at
0 % the output is the chain alone):

- loudness change, dB: the K-weighted loudness (BS.1770, not gated) of the
  output at 100 % minus at 0 %, for the held-out notes and the test phrase.
- peak, dBFS: the largest output sample over the notes and the phrase, at
  0 % and at 100 %.
- hiss rise, dB(A): white noise at -80 dBFS RMS (seeded) is mixed under the
  electric's test phrase. The noise at the output is the output of guitar
  plus noise minus the output of the guitar alone (the chain is
  deterministic, and the difference grows with the noise all but 1:1:
  10.6 dB for 10 dB more, with and without an image), the guitar the
  output of the guitar alone; each is A-weighted
  (IEC 61672) and its power taken over the whole phrase. The noise-to-
  guitar ratio in dB(A) with the image at 100 % minus the same at 0 % is
  the rise: +10 means the image makes hiss 10 dB(A) louder against the
  guitar.

Last, how well the capo keeps notes in tune in each mode (capo_quality.py;
--capo-only prints just that).

    /usr/bin/python3 tools/body/sound_benchmark.py [--body-ir FILE] [--capo-only]

tambrel-render is the build's or TAMBREL_RENDER; tambrel-capture the
build's or TAMBREL_CAPTURE.
"""
import argparse
import os
import subprocess
import sys
import tempfile
from pathlib import Path

sys.dont_write_bytecode = True      # keep the source tree clean
sys.path.insert(0, str(Path(__file__).resolve().parent))

import numpy as np          # noqa: E402
from scipy import signal    # noqa: E402

import capo_quality         # noqa: E402
import guitars              # noqa: E402
import material             # noqa: E402
import renders              # noqa: E402
import spectra              # noqa: E402

FONTS = ("FluidR3", "TimGM6mb")
CAPTURE_TOOL = Path(os.environ.get("TAMBREL_CAPTURE")
                    or renders.REPO / "build" / "tools" / "capture" / "tambrel-capture")
NOTE_WINDOW_SECONDS = material.NOTE_SECONDS + material.NOTE_GAP_SECONDS
HISS_DBFS = -80.0
HISS_SEED = 20261219
DECAY_BAND = signal.butter(4, [8000.0 / 2 ** 0.5, 8000.0 * 2 ** 0.5], btype="bandpass",
                           fs=renders.SAMPLE_RATE, output="sos")

DI, CHAIN, BUILT_IN, FITTED = "electric DI", "chain alone", "built-in image", "fitted image"


def note_windows(notes):
    """(first, end) sample of each single note: its start to 2 s later."""
    rate = renders.SAMPLE_RATE
    return [(int(round(start * rate)), int(round((start + NOTE_WINDOW_SECONDS) * rate)))
            for start, _, _, _ in notes]


def notes_distance_db(output, acoustic, windows):
    return float(np.mean([spectra.ltas_distance_db(output[a:b], acoustic[a:b]) for a, b in windows]))


def decay_seconds(samples):
    """The 8 kHz octave band's energy-weighted mean time after the start."""
    band = signal.sosfilt(DECAY_BAND, renders.mono(samples))
    energy = band ** 2
    t = np.arange(len(band)) / renders.SAMPLE_RATE
    return float(np.sum(t * energy) / max(np.sum(energy), 1e-30))


def decay_ratio(output, acoustic, windows):
    ratios = [decay_seconds(output[a:b]) / decay_seconds(acoustic[a:b]) for a, b in windows]
    return float(np.exp(np.mean(np.log(ratios))))


def a_weighted_db(samples):
    return spectra.weighted_power_db(samples, spectra.a_weighting_power)


def peak_dbfs(*recordings):
    return float(20 * np.log10(max(np.max(np.abs(r)) for r in recordings) + 1e-30))


def hiss(electric):
    """The seeded white noise at HISS_DBFS RMS, as long as electric."""
    rng = np.random.default_rng(HISS_SEED)
    return rng.standard_normal(len(electric)) * 10 ** (HISS_DBFS / 20)


def fit_image(electric_phrase, guitar, folder, tag):
    """(image path or None, note): tambrel-capture --acoustic's image from
    the learning phrase."""
    if not os.access(CAPTURE_TOOL, os.X_OK):
        return None, f"no fitted image: {CAPTURE_TOOL} is missing (build it or name one in TAMBREL_CAPTURE)"
    pickup = folder / f"{tag}-learning.wav"
    image = folder / f"{tag}-fitted.wav"
    renders.write_float_wav(pickup, electric_phrase)
    command = [str(CAPTURE_TOOL), "--preset", renders.FACTORY_PRESET, "--set", "bypass=1",
               "--acoustic", guitar.key, str(pickup), str(image)]
    result = subprocess.run(command, capture_output=True, text=True, env=renders._render_env(folder))
    if result.returncode != 0:
        reason = (result.stderr.strip().splitlines() or ["no message"])[0]
        if "--acoustic" in result.stderr:
            return None, f"no fitted image: {CAPTURE_TOOL.name} refuses --acoustic ({reason})"
        renders.fail(f"tambrel-capture --acoustic {guitar.key} failed: {reason}")
    return image, None


class FontRun:
    """Everything one sound font's benchmark renders and measures."""

    def __init__(self, font, folder, body_ir):
        self.font = font
        self.path = renders.SOUND_FONTS[font][0]
        self.folder = folder / font
        self.folder.mkdir()
        self.body_ir = body_ir
        self.notes = material.held_out_set()["held-out-notes"]
        self.phrase = material.held_out_set()["held-out-phrase"]
        self.windows = note_windows(self.notes)
        self.notes_messages = []

    def synthesise(self, notes, program, name):
        return renders.synthesise(notes, program, self.folder, name, self.path)

    def chain(self, samples, name, image=None):
        settings = ["bodyMix=100"] if image is not None else ["bodyMix=0"]
        return renders.run_chain(samples, self.folder, name, settings, image)

    def run(self):
        """{guitar key: {"ltas": {heading: (notes one by one, notes as one, phrase, decay)},
        "images": {heading: figures}}}, and the notes to print after them."""
        print(f"{self.font}: rendering the electric", file=sys.stderr)
        electric = {"notes": renders.mono(self.synthesise(self.notes, renders.ELECTRIC_PROGRAM, "electric-notes")),
                    "phrase": renders.mono(self.synthesise(self.phrase, renders.ELECTRIC_PROGRAM, "electric-phrase"))}
        learning = material.design_set()["design-phrase"]
        learning_electric = renders.mono(self.synthesise(learning, renders.ELECTRIC_PROGRAM, "electric-learning"))
        noisy = electric["phrase"] + hiss(electric["phrase"])
        off = {item: self.chain(samples, f"off-{item}") for item, samples in electric.items()}
        off_noisy = self.chain(noisy, "off-noisy")
        notes_for_run = []
        results = {}
        for guitar in guitars.ALL:
            images = {BUILT_IN: guitar.image}
            fitted, note = fit_image(learning_electric, guitar, self.folder, guitar.key)
            if fitted is not None:
                images[FITTED] = fitted
            elif note not in notes_for_run:
                notes_for_run.append(note)
            if self.body_ir is not None:
                images[self.body_ir.name] = self.body_ir
            print(f"{self.font}: {guitar.key}: rendering the acoustic and {len(images)} image(s)", file=sys.stderr)
            acoustic = {"notes": self.synthesise(self.notes, guitar.program, f"{guitar.key}-notes"),
                        "phrase": self.synthesise(self.phrase, guitar.program, f"{guitar.key}-phrase")}
            outputs = {DI: electric, CHAIN: off}
            figures = {}
            for number, (heading, image) in enumerate(images.items()):
                tag = f"{guitar.key}-{number}"
                on = {item: self.chain(samples, f"{tag}-{item}", image) for item, samples in electric.items()}
                on_noisy = self.chain(noisy, f"{tag}-noisy", image)
                outputs[heading] = on
                figures[heading] = self.image_figures(off, on, off_noisy, on_noisy)
            ltas = {heading: (notes_distance_db(out["notes"], acoustic["notes"], self.windows),
                              spectra.ltas_distance_db(out["notes"], acoustic["notes"]),
                              spectra.ltas_distance_db(out["phrase"], acoustic["phrase"]),
                              decay_ratio(out["notes"], acoustic["notes"], self.windows))
                    for heading, out in outputs.items()}
            results[guitar.key] = {"ltas": ltas, "images": figures}
        return results, notes_for_run

    @staticmethod
    def image_figures(off, on, off_noisy, on_noisy):
        def noise_to_guitar(clean, noisy):
            return a_weighted_db(noisy - clean) - a_weighted_db(clean)

        def loudness_change(item):
            return spectra.k_weighted_loudness_db(on[item]) - spectra.k_weighted_loudness_db(off[item])
        return {
            "loudness notes": loudness_change("notes"),
            "loudness phrase": loudness_change("phrase"),
            "peak 0": peak_dbfs(off["notes"], off["phrase"]),
            "peak 100": peak_dbfs(on["notes"], on["phrase"]),
            "hiss rise": noise_to_guitar(on["phrase"], on_noisy) - noise_to_guitar(off["phrase"], off_noisy),
        }


def print_font(font, results, run_notes, held_out_count):
    print(f"=== {font}: its clean electric (program 27) against its own acoustics ===")
    for guitar in guitars.ALL:
        ltas = results[guitar.key]["ltas"]
        widths = {h: max(16, len(h) + 2) for h in ltas}
        print(f"{guitar.description} (program {guitar.program}): LTAS distance, dB "
              f"(third octaves 80 Hz .. 12.5 kHz), and 8 kHz decay ratio")
        print("".ljust(22) + "".join(h.rjust(w) for h, w in widths.items()))
        rows = ((f"notes ({held_out_count}, one by one)", 0, "{:.2f}"), ("notes, as one LTAS", 1, "{:.2f}"),
                ("test phrase", 2, "{:.2f}"), ("8 kHz decay ratio", 3, "{:.2f}x"))
        for label, index, form in rows:
            print(label.ljust(22) + "".join(form.format(ltas[h][index]).rjust(w) for h, w in widths.items()))
        images = results[guitar.key]["images"]
        print("image at 100 %".ljust(22) + "loudness notes".rjust(16) + "phrase".rjust(9)
              + "peak 0 %".rjust(11) + "100 %".rjust(8) + "hiss rise".rjust(12))
        for heading, f in images.items():
            print(heading.ljust(22) + f"{f['loudness notes']:+.1f} dB".rjust(16)
                  + f"{f['loudness phrase']:+.1f} dB".rjust(9) + f"{f['peak 0']:.1f} dBFS".rjust(11) + f"{f['peak 100']:.1f}".rjust(8)
                  + f"{f['hiss rise']:+.1f} dB(A)".rjust(12))
        print()
    for note in run_notes:
        print(f"note: {note}")
    if run_notes:
        print()


def main(argv):
    parser = argparse.ArgumentParser(description="LTAS distance of Tambrel's output to miked acoustics, "
                                     "and what its body images do to level, peaks, hiss and decay.")
    parser.add_argument("--body-ir", type=Path, help="also measure this body image (mono WAV)")
    parser.add_argument("--capo-only", action="store_true", help="measure only how the capo keeps notes in tune")
    args = parser.parse_args(argv)
    renders.require_tools(FONTS)
    if args.body_ir and not args.body_ir.is_file():
        renders.fail(f"no such body image: {args.body_ir}")
    if args.body_ir:
        args.body_ir = args.body_ir.resolve()

    with tempfile.TemporaryDirectory(prefix="tambrel-benchmark-") as temp:
        folder = Path(temp)
        if "bodyMix" not in renders.render_tool_params(folder):
            renders.fail(f"{renders.RENDER_TOOL} has no bodyMix parameter: build a newer one")
        runs = {} if args.capo_only else {font: FontRun(font, folder, args.body_ir).run() for font in FONTS}
        capo_table, capo_floor = capo_quality.measure(folder)

    held_out_count = len(material.held_out_set()["held-out-notes"])
    for font, (results, run_notes) in runs.items():
        print_font(font, results, run_notes, held_out_count)
    capo_quality.print_table(capo_table, capo_floor)


if __name__ == "__main__":
    main(sys.argv[1:])
