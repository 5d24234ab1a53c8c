#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine, builds everything (app, plug-ins,
# tambrel-render, tests, benchmarks) and runs all tests.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
bash scripts/build.sh
ctest --test-dir build --output-on-failure --timeout 300 -j 2
