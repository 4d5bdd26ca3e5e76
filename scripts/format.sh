#!/usr/bin/env bash
# Lays out every C++ source and header with .clang-format.
#   scripts/format.sh          rewrites the files in place
#   scripts/format.sh --check  only lists the files that would change (exit 1 if any)
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(git ls-files -- '*.cpp' '*.h')
if [ "${1:-}" = "--check" ]; then
  status=0
  for f in "${files[@]}"; do
    if ! clang-format --style=file "$f" | cmp -s - "$f"; then
      echo "not formatted: $f"
      status=1
    fi
  done
  exit "$status"
fi
clang-format --style=file -i "${files[@]}"
