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

packages=(python3-numpy python3-scipy fluidsynth fluid-soundfont-gm)
[ "${1:-}" = "--plot" ] && packages+=(python3-matplotlib)
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "body-image: missing packages; install them with: bash scripts/setup.sh ${missing[*]}" >&2
    exit 1
fi
/usr/bin/python3 tools/body/make_body_image.py "$@"
