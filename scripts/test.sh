#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine, builds everything (app, plug-ins,
# tambrel-render, tambrel-capture, tests, benchmarks) and runs all tests;
# then builds the tests again with AddressSanitizer and UndefinedBehaviorSanitizer (into
# ./build-asan) and runs them there too.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
bash scripts/build.sh
ctest --test-dir build --output-on-failure --timeout 300 -j 2

# Sanitizer run: any report fails the test that caused it. The tests of the
# app, the plug-ins and the installation (label "app") are left to the plain
# build: this tree builds only the tests and the command-line tools.
# Line tables (-g1) are all the sanitizers' reports need, and are much
# cheaper to compile and link than full debug information.
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" \
    -DTAMBREL_SANITIZE=address,undefined -DTAMBREL_BUILD_BENCHMARKS=OFF >/dev/null
cmake --build build-asan --target tambrel_dsp_tests tambrel_tests tambrel-render tambrel-capture
ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 \
UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
    ctest --test-dir build-asan --output-on-failure --timeout 900 -j 2 -LE app
