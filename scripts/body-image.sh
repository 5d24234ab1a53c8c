#!/usr/bin/env bash
# Regenerates the built-in body image (resources/body_image.wav) from
# scratch: renders the same notes and phrases with the FluidR3 General MIDI
# electric and steel-string acoustic guitars, plays the electric through
# tambrel-render at the factory default preset, and designs the filter that
# turns the chain's spectrum into the acoustic's. Needs a built tambrel-render
# (bash scripts/build.sh). Deterministic: the same bytes every time.
#   bash scripts/body-image.sh [--plot DIR]   (--plot also draws the design)
set -euo pipefail
cd "$(dirname "$0")/.."

source scripts/lib/require_packages.sh
packages=(python3-numpy python3-scipy fluidsynth fluid-soundfont-gm)
[ "${1:-}" = "--plot" ] && packages+=(python3-matplotlib)
require_packages body-image "${packages[@]}"
/usr/bin/python3 tools/body/make_body_image.py "$@"
