#!/usr/bin/env bash
# Builds Tambrel and makes its Debian package, build/tambrel_VERSION_ARCH.deb
# (install it with: sudo apt install ./build/tambrel_*.deb).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
bash scripts/build.sh
(cd build && cpack -G DEB)
ls build/tambrel_*.deb
