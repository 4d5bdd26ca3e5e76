#!/usr/bin/env bash
# Runs kelvora-batch --artificial over a fixed sweep of 80 requests (four
# spectra; three records of 20 s at 0.02 s, 30 s at 0.02 s and 40 s at
# 0.01 s, one record of 40 s at 0.01 s; seeds 1 to 5) and prints how many
# reach the tolerance, per kind of request, with the failures' messages.
# Usage: scripts/artificial-sweep.sh [BUILD_DIR] (build by default); SEEDS="6 7"
# in the environment replaces the seeds.
set -u
build=${1:-build}
batch="$build/kelvora-batch"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
spectra=("gb50011:intensity=8,site=II,group=1" "gb50011:intensity=7,site=III,group=2,level=rare"
         "asce7:sds=1.0,sd1=0.6,tl=8" "ec8:ag=0.25,ground=C")
configs=("3 20 0.02" "3 30 0.02" "3 40 0.01" "1 40 0.01")
jobs="$work/jobs"
: >"$jobs"
n=0
for s in "${spectra[@]}"; do
  for c in "${configs[@]}"; do
    for seed in ${SEEDS:-1 2 3 4 5}; do
      n=$((n + 1))
      echo "$n $s $c $seed" >>"$jobs"
    done
  done
done
run() {
  read -r n s count duration dt seed <<<"$1"
  if out=$("$batch" --artificial "$s" --count "$count" --duration "$duration" --dt "$dt" --seed "$seed" \
      --output "$work/out$n" 2>&1 >/dev/null); then
    echo "pass $count $s $duration $dt $seed"
  else
    echo "FAIL $count $s $duration $dt $seed: $out"
  fi
}
export -f run
export batch work
start=$(date +%s.%N)
xargs -P 4 -I{} bash -c 'run "$@"' _ {} <"$jobs" >"$work/results"
end=$(date +%s.%N)
sort -k2,2 -k3 "$work/results" | grep FAIL
echo "passed $(grep -c '^pass' "$work/results") of $(wc -l <"$work/results")" \
  "(single records $(grep -c '^pass 1 ' "$work/results") of $(grep -c '^[a-zA-Z]* 1 ' "$work/results")," \
  "three-record suites $(grep -c '^pass 3 ' "$work/results") of $(grep -c '^[a-zA-Z]* 3 ' "$work/results"))" \
  "in $(printf '%.0f' "$(echo "$end - $start" | bc)") s with 4 jobs"
