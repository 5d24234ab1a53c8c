#!/usr/bin/env bash
# Regenerates every picture in resources/ (pedal, stage, knob filmstrip,
# switches, LEDs, icons, SVGs) and tools/artwork/contact-sheet.png.
# Deterministic: running it twice gives the same bytes.
set -euo pipefail
cd "$(dirname "$0")/.."

# setup.sh also installs the fonts the lettering uses (npm ci in resources/fonts).
bash scripts/setup.sh python3-numpy python3-scipy python3-pil python3-cairo
/usr/bin/python3 tools/artwork/generate.py
