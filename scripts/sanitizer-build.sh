#!/usr/bin/env bash
# Configures and builds the one clang build that serves the sanitizer tests,
# the fuzz targets and clang-tidy (build-asan): AddressSanitizer and
# UndefinedBehaviorSanitizer everywhere, libFuzzer's coverage hooks in the
# engine's libraries, -O1 with line tables (what the sanitizers' reports need).
#   scripts/sanitizer-build.sh [TARGET...]   all targets when none is given
set -euo pipefail
cd "$(dirname "$0")/.."
build=build-asan
cmake -S . -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -gline-tables-only -DNDEBUG" \
  -DKELVORA_SANITIZE=ON -DKELVORA_FUZZ=ON -DKELVORA_WERROR=ON -DKELVORA_BENCH=OFF >/dev/null
targets=()
for t in "$@"; do targets+=(--target "$t"); done
cmake --build "$build" -j "$(nproc)" "${targets[@]}"
