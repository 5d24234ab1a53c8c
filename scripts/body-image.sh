#!/usr/bin/env bash
# Regenerates the built-in body images (resources/body_image.wav for a
# steel-string, resources/body_image_nylon.wav for a nylon-string acoustic)
# from scratch: renders the same notes and phrases with the FluidR3 General
# MIDI electric and acoustic guitars, plays the electric through
# tambrel-render at the factory default preset, designs the filter that turns
# the chain's spectrum into each acoustic's, and corrects it in a second pass
# against renders with the image at 100 %. Needs a built tambrel-render (bash
# scripts/build.sh, or one named in TAMBREL_RENDER). Deterministic: the same
# bytes every time.
#   bash scripts/body-image.sh [--guitar steel|nylon] [--out FILE] [--plot DIR]
#   (--plot also draws the designs)
set -euo pipefail
cd "$(dirname "$0")/.."

source scripts/lib/require_packages.sh
packages=(python3-numpy python3-scipy fluidsynth fluid-soundfont-gm)
[[ " $* " == *" --plot "* ]] && packages+=(python3-matplotlib)
require_packages body-image "${packages[@]}"
/usr/bin/python3 tools/body/make_body_image.py "$@"
