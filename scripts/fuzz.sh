#!/usr/bin/env bash
# Fuzzes a parser of outside files with libFuzzer (clang, ASan, UBSan).
#   bash scripts/fuzz.sh wav|model|state [SECONDS]     (default 600)
# New interesting inputs collect in build-fuzz/corpus/KIND; a crashing input
# is written to build-fuzz/artifacts/KIND/. Keep such an input under
# tests/fuzz/regressions/KIND/ once it is fixed: the test suite replays them.
set -euo pipefail
cd "$(dirname "$0")/.."

kind="${1:-}"
seconds="${2:-600}"
case "$kind" in
    wav) target=WavFileFuzzer; max_len=8192 ;;
    model) target=ModelJsonFuzzer; max_len=4096 ;;
    state) target=StateFuzzer; max_len=8192 ;;
    *) echo "usage: bash scripts/fuzz.sh wav|model|state [SECONDS]" >&2; exit 2 ;;
esac

bash scripts/setup.sh clang libclang-rt-dev
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DTAMBREL_BUILD_TESTS=OFF -DTAMBREL_BUILD_BENCHMARKS=OFF -DTAMBREL_BUILD_FUZZERS=ON \
    -DTAMBREL_SANITIZE=fuzzer-no-link,address,undefined >/dev/null
cmake --build build-fuzz --target "$target"

mkdir -p "build-fuzz/corpus/$kind" "build-fuzz/artifacts/$kind"
exec "build-fuzz/tests/fuzz/$target" "build-fuzz/corpus/$kind" "tests/fuzz/corpus/$kind" "tests/fuzz/regressions/$kind" \
    -max_total_time="$seconds" -max_len="$max_len" -rss_limit_mb=2048 -timeout=10 \
    -artifact_prefix="build-fuzz/artifacts/$kind/" -print_final_stats=1
