#!/usr/bin/env bash
# Regenerates the acoustic reference spectra (resources/acoustic/steel.csv and
# resources/acoustic/nylon.csv), the long-term average spectra that
# tambrel-capture --acoustic fits an image towards: the design notes and
# phrase rendered by two General MIDI sound fonts (FluidR3 and TimGM6mb) as
# each acoustic, smoothed, normalised and averaged. Needs no Tambrel build.
# Deterministic: the same bytes every time.
#   bash scripts/acoustic-reference.sh [--guitar steel|nylon] [--out-dir DIR]
set -euo pipefail
cd "$(dirname "$0")/.."

source scripts/lib/require_packages.sh
require_packages acoustic-reference python3-numpy python3-scipy fluidsynth fluid-soundfont-gm timgm6mb-soundfont
/usr/bin/python3 tools/body/acoustic_reference.py "$@"
