#!/usr/bin/env bash
# Measures how close Tambrel comes to a miked steel-string and a miked
# nylon-string acoustic: renders held-out notes and a phrase with the FluidR3
# General MIDI electric and acoustic guitars, plays the electric through
# tambrel-render (factory default preset, body image off and each built-in
# image at 100 %) and prints the LTAS distance of each to the acoustic. Needs
# a built tambrel-render (bash scripts/build.sh, or one named in
# TAMBREL_RENDER).
#   bash scripts/sound-benchmark.sh [--body-ir FILE]   (also measures that image)
set -euo pipefail
cd "$(dirname "$0")/.."

source scripts/lib/require_packages.sh
require_packages sound-benchmark python3-numpy python3-scipy fluidsynth fluid-soundfont-gm
/usr/bin/python3 tools/body/sound_benchmark.py "$@"
