#!/usr/bin/env bash
# Checks that includes point down the layers only, and one way inside the
# window room: a file may include its own folder and the folders listed after
# it below, nothing else, and nothing outside src/window includes Qt.
#   scripts/layer-check.sh
set -euo pipefail
cd "$(dirname "$0")/.."
status=0

# folder: the folders it may include besides its own
allowed=(
  "platform:"
  "kernel:platform"
  "analysis:kernel platform"
  "response:analysis kernel platform"
  "files:response analysis kernel platform"
  "batch:files response analysis kernel platform"
  "python:batch files response analysis kernel platform"
  "window/text:files response analysis kernel platform"
  "window/parts:window/text files response analysis kernel platform"
  "window/analyses:window/parts window/text files response analysis kernel platform"
  "window/main:window/analyses window/parts window/text batch files response analysis kernel platform"
)

for entry in "${allowed[@]}"; do
  folder=${entry%%:*}
  permitted=" $folder ${entry#*:} "
  while IFS=: read -r file _ included; do
    [[ $included == *'/'* ]] || continue # a file of its own folder
    target=$(sed -E 's/^#include "([a-z_]+(\/(text|parts|analyses|main))?)\/.*/\1/' <<<"$included")
    if [[ $permitted != *" $target "* ]]; then
      echo "$file: includes ${included#\#include } across the layers"
      status=1
    fi
  done < <(grep -rn '^#include "' "src/$folder" --include='*.h' --include='*.cpp')
  if [[ $folder != window/* ]] && grep -rln '#include <Q' "src/$folder" >/dev/null; then
    grep -rln '#include <Q' "src/$folder" | sed 's/$/: includes Qt below the window/'
    status=1
  fi
done
[ "$status" -eq 0 ] && echo "layers: includes point one way"
exit "$status"
