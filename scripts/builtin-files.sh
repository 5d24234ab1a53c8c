#!/usr/bin/env bash
# Regenerates the built-in impulse response (resources/ir.wav, a modal
# synthesis of an acoustic guitar body) and the built-in model file
# (resources/model3.nam). Deterministic: the same bytes every time.
#   bash scripts/builtin-files.sh [--plot DIR]   (--plot also draws the response's spectrum and decay)
set -euo pipefail
cd "$(dirname "$0")/.."

extra=()
[ "${1:-}" = "--plot" ] && extra=(python3-matplotlib)
bash scripts/setup.sh python3-numpy python3-scipy "${extra[@]}"
/usr/bin/python3 tools/builtin/make_ir.py "$@"
/usr/bin/python3 tools/builtin/make_model.py
