#!/bin/sh
# Writes the nonlinear batch reports (JSON and --series) of a fixed set of
# buildings into OUT_DIR, so that two builds can be compared byte for byte:
#   scripts/nonlinear-outputs.sh build /tmp/before
#   ... change the engine, rebuild ...
#   scripts/nonlinear-outputs.sh build /tmp/after && diff -r /tmp/before /tmp/after
# The buildings: examples/frame5.csv bare, with linear viscous dampers
# (α = 1), with nonlinear ones (α = 0.3), with yielding dampers and a tuned
# mass, examples/frame5-dampers.csv, and a uniform 100-story building bare
# and with α = 0.3 dampers and a tuned mass; a suite and an IDA of the
# damped frame.
set -eu
BUILD=${1:?usage: nonlinear-outputs.sh BUILD_DIR OUT_DIR}
OUT=${2:?usage: nonlinear-outputs.sh BUILD_DIR OUT_DIR}
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BATCH="$BUILD/kelvora-batch"
RECORD="$ROOT/examples/synthetic-sweep.AT2"
mkdir -p "$OUT"
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

frame() {  # frame(extra header, values for story 1..5 as "a b c d e" per column set)
  awk -F, -v OFS=, -v head="$1" -v vals="$2" '
    NR == 1 { print $0 head; next }
    { split(vals, v, " "); print $0 v[NR - 1] }' "$ROOT/examples/frame5.csv"
}
frame ",viscous_coefficient,viscous_exponent" ",3000,1 ,3000,1 ,2500,1 ,2000,1 ,2000,1" >"$WORK/linear.csv"
frame ",viscous_coefficient,viscous_exponent,damper_angle" \
  ",3000,0.3,35 ,3000,0.3,35 ,2500,0.3,35 ,2000,0.3,35 ,2000,0.3,35" >"$WORK/alpha03.csv"
frame ",damper_stiffness,damper_yield_force,damper_post_yield_ratio" \
  ",1.5E+05,400,0.02 ,1.5E+05,400,0.02 ,1.2E+05,300,0.02 ,,, ,,," >"$WORK/yielding.csv"
awk 'BEGIN {
  print "story,mass,stiffness,height,yield_shear,post_yield_ratio" > "'"$WORK"'/tall.csv"
  print "story,mass,stiffness,height,yield_shear,post_yield_ratio,viscous_coefficient,viscous_exponent" > "'"$WORK"'/tall-dampers.csv"
  for (i = 1; i <= 100; i++) {
    vy = 0.05 * 9.80665 * 700 * (101 - i)
    printf "%d,700,7.418E+05,3.5,%.6f,0.05\n", i, vy > "'"$WORK"'/tall.csv"
    printf "%d,700,7.418E+05,3.5,%.6f,0.05,5E+04,0.3\n", i, vy > "'"$WORK"'/tall-dampers.csv"
  }
}'
printf '"%s" scale=1\n"%s" scale=2.5\n' "$RECORD" "$RECORD" >"$WORK/two.suite"

run() {  # run(name, args...): the JSON report and the series file
  name=$1
  shift
  "$BATCH" --nonlinear "$RECORD" "$@" --format json --series "$OUT/$name.series.csv" >"$OUT/$name.json" 2>"$OUT/$name.err" ||
    echo "exit $?" >>"$OUT/$name.err"
}
run frame5 --free-vibration 2 "$ROOT/examples/frame5.csv"
run frame5-scaled --scale 3 --p-delta "$ROOT/examples/frame5.csv"
run linear --free-vibration 2 "$WORK/linear.csv"
run alpha03 --free-vibration 2 "$WORK/alpha03.csv"
run alpha03-substeps --substeps 3 --scale 2 "$WORK/alpha03.csv"
run yielding-tmd --tmd mass-ratio=0.05 --free-vibration 2 "$WORK/yielding.csv"
run frame5-dampers --tmd mass=60,stiffness=2000,damping=30 "$ROOT/examples/frame5-dampers.csv"
run tall --scale 2 "$WORK/tall.csv"
run tall-dampers --scale 2 --tmd mass-ratio=0.02 "$WORK/tall-dampers.csv"
"$BATCH" --nonlinear "$WORK/two.suite" --format json "$ROOT/examples/frame5-dampers.csv" >"$OUT/suite.json" 2>"$OUT/suite.err" ||
  echo "exit $?" >>"$OUT/suite.err"
"$BATCH" --ida "$WORK/two.suite" --im-levels 0.2:0.4:1.0 --format json "$ROOT/examples/frame5-dampers.csv" \
  >"$OUT/ida.json" 2>"$OUT/ida.err" || echo "exit $?" >>"$OUT/ida.err"
