#!/usr/bin/env bash
# Configures and builds Tambrel into ./build (targets as arguments, default all).
set -euo pipefail
cd "$(dirname "$0")/.."

build_type="${TAMBREL_BUILD_TYPE:-RelWithDebInfo}"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE="$build_type" >/dev/null
if [ $# -gt 0 ]; then
    cmake --build build --target "$@"
else
    cmake --build build
fi
