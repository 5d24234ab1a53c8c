#!/usr/bin/env bash
# Regenerates the built-in body images (resources/body_image.wav for a
# steel-string, resources/body_image_nylon.wav for a nylon-string acoustic)
# from scratch: renders the design notes and phrase with the clean electric
# of the FluidR3 and TimGM6mb General MIDI sound fonts, plays each through
# tambrel-render at the factory default preset, fits it to the acoustic's
# reference spectrum (resources/acoustic/) and keeps a moderate share of what
# both fits agree on. Needs a built tambrel-render (bash scripts/build.sh, or
# one named in TAMBREL_RENDER). Deterministic: the same bytes every time.
#   bash scripts/body-image.sh [--guitar steel|nylon] [--out FILE] [--plot DIR]
#   (--plot also draws the designs)
set -euo pipefail
cd "$(dirname "$0")/.."

source scripts/lib/require_packages.sh
packages=(python3-numpy python3-scipy fluidsynth fluid-soundfont-gm timgm6mb-soundfont)
[[ " $* " == *" --plot "* ]] && packages+=(python3-matplotlib)
require_packages body-image "${packages[@]}"
/usr/bin/python3 tools/body/make_body_image.py "$@"
