#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine, builds the standalone app and launches it.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
bash scripts/build.sh Tambrel_Standalone

app=$(find build/source/Tambrel_artefacts -type f -path '*/Standalone/Tambrel' | head -n 1)
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "run.sh: no display to open the Tambrel window on (DISPLAY is not set)." >&2
    echo "run.sh: the app is built at $app" >&2
    exit 1
fi
exec "$app" "$@"
