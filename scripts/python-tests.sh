#!/usr/bin/env bash
# Runs the Python module's tests (tests/python, pytest) and through them the
# examples in examples/python, with the module of a build folder (default
# build/) on PYTHONPATH and the interpreter it was built for. The test of
# `pip install .` takes the module of that folder (KELVORA_BUILD_DIR).
#   scripts/python-tests.sh [BUILD_DIR] [pytest arguments...]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
shift || true
python=$(sed -n 's/^Python_EXECUTABLE:[A-Z]*=//p' "$build/CMakeCache.txt")
export PYTHONPATH="$PWD/$build/python${PYTHONPATH:+:$PYTHONPATH}"
export KELVORA_BATCH="$PWD/$build/kelvora-batch"
export KELVORA_BUILD_DIR="$PWD/$build"
export MPLBACKEND=Agg
export LC_ALL=C
exec "${python:-python3}" -m pytest -q -p no:cacheprovider tests/python "$@"
