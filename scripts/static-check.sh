#!/usr/bin/env bash
# clang-tidy with the checks of .clang-tidy over the sources in src/, using the
# compile commands of a build folder: by default the clang build of
# scripts/sanitizer-build.sh, whose precompiled headers clang-tidy reads
# instead of parsing Qt's and GoogleTest's headers in every file (./test
# builds it first).
#   scripts/static-check.sh [BUILD_FOLDER]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-asan}
log="$build/clang-tidy.log"
status=0
run-clang-tidy -p "$build" -quiet -j "$(nproc)" "$PWD/src/" >"$log" 2>&1 || status=$?
# Keep the findings, drop the per-file command lines and counts of ignored warnings.
grep -vE '^clang-tidy|^[0-9]+ warnings? (and [0-9]+ errors? )?generated|^Suppressed|^Use -header-filter|^Running clang-tidy' "$log" || true
if [ "$status" -ne 0 ]; then
  echo "clang-tidy found problems (full output: $log)"
  exit 1
fi
echo "clang-tidy: clean"
