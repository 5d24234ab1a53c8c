#!/usr/bin/env bash
# Measures how close Tambrel comes to a miked steel-string and a miked
# nylon-string acoustic, with two General MIDI sound fonts (FluidR3 and
# TimGM6mb): renders held-out notes and a test phrase with each font's clean
# electric and acoustics, plays the electric through tambrel-render (factory
# default preset; body image off, each built-in image, and an image that
# tambrel-capture --acoustic fits from a learning phrase, at 100 %) and prints
# the LTAS distance of each to the acoustic, the 8 kHz decay ratio, and what
# each image does to loudness, peaks and hiss; then the capo's tuning. Needs a
# built tambrel-render and tambrel-capture (bash scripts/build.sh, or ones
# named in TAMBREL_RENDER and TAMBREL_CAPTURE); a tambrel-capture without
# --acoustic leaves the fitted column out.
#   bash scripts/sound-benchmark.sh [--body-ir FILE]   (also measures that image)
#   bash scripts/sound-benchmark.sh --capo-only
set -euo pipefail
cd "$(dirname "$0")/.."

source scripts/lib/require_packages.sh
require_packages sound-benchmark python3-numpy python3-scipy fluidsynth fluid-soundfont-gm timgm6mb-soundfont
/usr/bin/python3 tools/body/sound_benchmark.py "$@"
