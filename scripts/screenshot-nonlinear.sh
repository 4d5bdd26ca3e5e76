#!/usr/bin/env bash
# Takes a screenshot of the nonlinear-analysis window (弹塑性分析) on a
# virtual X display (Xvfb), driving the program as a person would: the
# five-story frame examples/frame5.csv (heights, yield shears) opened at
# start-up, the 分析 menu by keyboard, the record
# examples/synthetic-sweep.AT2 typed into the file dialog, the time slider
# moved to the end so that the hysteresis loop is whole. Writes a PNG, by
# default docs/screenshot-nonlinear.png. Needs what
# scripts/screenshot-history.sh needs.
#
#   scripts/screenshot-nonlinear.sh [OUTPUT.png]
#
# SCREEN (1500x1000) sets the virtual screen, QT_SCALE_FACTOR the scale,
# LANGUAGE_SETTING (zh or en) the interface's language.
set -euo pipefail
cd "$(dirname "$0")/.."
output=${1:-docs/screenshot-nonlinear.png}
building="$PWD/examples/frame5.csv"
record="$PWD/examples/synthetic-sweep.AT2"
if [ ! -x build/kelvora ]; then
  echo "screenshot: build/kelvora is missing; run ./run or ./test first" >&2
  exit 1
fi
mkdir -p "$(dirname "$output")"
scratch=$(mktemp -d)

. scripts/virtual-display.sh
use_language_setting "$scratch"
start_virtual_display "${SCREEN:-1500x1000}"
LC_ALL=C.UTF-8 QT_QPA_PLATFORM=xcb build/kelvora "$building" &
app_pid=$!

pause="${SCREENSHOT_PAUSE:-1}"
if [ "${LANGUAGE_SETTING:-zh}" = en ]; then title='Nonlinear analysis'; else title='弹塑性分析'; fi

main=$(find_window 'Kelvora')
sleep "$pause"
# The building opened at start-up is calculated. Alt alone gives the menu bar
# the keyboard: 文件, 计算, then 分析, whose last analysis is 弹塑性分析… (the
# units submenu follows it).
xdotool windowfocus --sync "$main"
xdotool key alt
sleep 0.3
xdotool key Right Right Down Down Down Down Down Down Return
nonlinear=$(find_window "$title")
sleep "$pause"

# The load button has the focus: open the file dialog, type the record's path.
xdotool windowfocus --sync "$nonlinear"
xdotool key space
sleep "$pause"
xdotool type --delay 10 "$record"
xdotool key Return
sleep 3

# From the load button to the time slider: recent records, baseline,
# band-pass, damping, modes i and j, hysteresis, P-Δ, compute, sub-steps,
# collapse drift, free vibration, scale, play, speed, slider (the corners of
# a band-pass not chosen, g, fixed with the units kN, and the hidden cancel
# button take no focus). The end of the record: the whole loop, every yield
# marked.
xdotool windowfocus --sync "$nonlinear"
for _ in $(seq 16); do xdotool key Tab; done
xdotool key End
sleep "$pause"

xwd -silent -id "$nonlinear" | xwdtopnm 2>/dev/null | pnmtopng > "$output"
echo "screenshot: wrote $output"
rm -rf "$scratch"
