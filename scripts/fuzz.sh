#!/usr/bin/env bash
# Builds the libFuzzer targets (fuzz/fuzz_*.cpp) with clang, AddressSanitizer
# and UndefinedBehaviorSanitizer in build-asan (scripts/sanitizer-build.sh,
# shared with the sanitizer tests) and runs them, as many at a time as there
# are cores (each libFuzzer run uses one).
#   scripts/fuzz.sh                 about 30 s per target (what ./test runs)
#   scripts/fuzz.sh --long [SECS]   SECS per target, 1800 when not given
# Each run starts from the seed corpus in fuzz/corpus/<target> plus what earlier
# runs found (build-asan/corpus/<target>). An input that breaks a property is
# saved in build-asan/artifacts and fails the run: reproduce it with
#   build-asan/fuzz/<target> build-asan/artifacts/<file>
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=30
if [ "${1:-}" = "--long" ]; then seconds=${2:-1800}; fi
build=build-asan

mapfile -t targets < <(for source in fuzz/fuzz_*.cpp; do basename "$source" .cpp; done)
scripts/sanitizer-build.sh "${targets[@]}"

export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
# fuzz_batch writes a story data file and a results file for every input:
# keep them in memory when possible (each save is synced to disk).
scratch=$(mktemp -d -p /dev/shm 2>/dev/null || mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export TMPDIR=$scratch
mkdir -p "$build/artifacts" "$build/logs"
# Runs one target; on failure shows the end of its log and returns 1.
run_target() {
  local target=$1 max_len
  # A cell text or a first line reaches the parsers cut to 4096 characters;
  # whole files (story data, ground-motion records) may be longer.
  case "$target" in
    fuzz_number | fuzz_integer) max_len=4096 ;;
    *) max_len=16384 ;;
  esac
  mkdir -p "$build/corpus/$target"
  local log="$build/logs/$target.log"
  if ! "$build/fuzz/$target" -max_total_time="$seconds" -max_len="$max_len" -timeout=30 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$build/artifacts/$target-" \
    "$build/corpus/$target" "fuzz/corpus/$target" >"$log" 2>&1; then
    tail -n 40 "$log"
    echo "$target failed (log: $log)"
    return 1
  fi
  echo "-- $target: ${seconds}s, $(grep -E 'DONE' "$log" || echo done)"
}

parallel=$(nproc)
running=0
failed=0
for source in fuzz/fuzz_*.cpp; do
  if [ "$running" -ge "$parallel" ]; then
    wait -n || failed=1
    running=$((running - 1))
  fi
  run_target "$(basename "$source" .cpp)" &
  running=$((running + 1))
done
while [ "$running" -gt 0 ]; do
  wait -n || failed=1
  running=$((running - 1))
done
exit "$failed"
