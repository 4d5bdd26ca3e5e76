#!/usr/bin/env bash
# Lays out every C++ source and header with .clang-format.
#   scripts/format.sh          rewrites the files in place
#   scripts/format.sh --check  only lists the files that would change (exit 1 if any)
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(git ls-files -- '*.cpp' '*.h')
if [ "${1:-}" = "--check" ]; then
  # One clang-format per core over batches of files; it fails for any file
  # it would change, naming it.
  report=$(printf '%s\0' "${files[@]}" |
    xargs -0 -n 40 -P "$(nproc)" clang-format --style=file --dry-run --Werror --ferror-limit=1 2>&1) && exit 0
  unformatted=$(sed -n 's/^\([^:]*\):[0-9]*:[0-9]*: error: .*/not formatted: \1/p' <<<"$report" | sort -u)
  # Anything else that went wrong is shown as clang-format said it.
  echo "${unformatted:-$report}"
  exit 1
fi
clang-format --style=file -i "${files[@]}"
