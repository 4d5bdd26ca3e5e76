#!/usr/bin/env bash
# Takes a screenshot of the devices and isolation window (减震与隔震) on a
# virtual X display (Xvfb), driving the program as a person would: the
# five-story frame of examples/frame5.csv with viscous dampers in stories 1
# and 2 and a yielding damper in story 3 opened at start-up, the 分析 menu
# by keyboard, the 时程对比 page, the record examples/synthetic-sweep.AT2
# typed into the file dialog, the time slider moved to the end so that the
# damper's loop is whole. Writes a PNG, by default docs/screenshot-devices.png.
# Needs what scripts/screenshot-history.sh needs.
#
#   scripts/screenshot-devices.sh [OUTPUT.png]
#
# SCREEN (1500x1000) sets the virtual screen, QT_SCALE_FACTOR the scale,
# LANGUAGE_SETTING (zh or en) the interface's language, SCROLL_DOWN (below)
# how far the page is scrolled.
set -euo pipefail
cd "$(dirname "$0")/.."
output=${1:-docs/screenshot-devices.png}
record="$PWD/examples/synthetic-sweep.AT2"
if [ ! -x build/kelvora ]; then
  echo "screenshot: build/kelvora is missing; run ./run or ./test first" >&2
  exit 1
fi
mkdir -p "$(dirname "$output")"
scratch=$(mktemp -d)
building="$scratch/frame5-dampers.csv"
# The columns of a building file with dampers (docs/files.md).
{
  echo "story,mass,stiffness,height,yield_shear,post_yield_ratio,viscous_coefficient,viscous_exponent,damper_angle,damper_stiffness,damper_yield_force,damper_post_yield_ratio"
  tail -n +2 examples/frame5.csv | while IFS=, read -r story rest; do
    case $story in
      1 | 2) echo "$story,$rest,3000,0.5,30,,," ;;
      3) echo "$story,$rest,,,,1.5E+05,300,0.05" ;;
      *) echo "$story,$rest,,,,,," ;;
    esac
  done
} > "$building"

. scripts/virtual-display.sh
use_language_setting "$scratch"
start_virtual_display "${SCREEN:-1500x1000}"
LC_ALL=C.UTF-8 QT_QPA_PLATFORM=xcb build/kelvora "$building" &
app_pid=$!

pause="${SCREENSHOT_PAUSE:-1}"
if [ "${LANGUAGE_SETTING:-zh}" = en ]; then title='Devices and isolation'; else title='减震与隔震'; fi

main=$(find_window 'Kelvora')
sleep "$pause"
# The building opened at start-up is calculated. Alt alone gives the menu bar
# the keyboard: 文件, 计算, then 分析, whose last analysis is 减震与隔震…
xdotool windowfocus --sync "$main"
xdotool key alt
sleep 0.3
xdotool key Right Right Down Down Down Down Down Down Down Down Return
devices=$(find_window "$title")
sleep "$pause"
if [ -n "${DEVICES_PAGE_SHOT:-}" ]; then
  xwd -silent -id "$devices" | xwdtopnm 2>/dev/null | pnmtopng > "$DEVICES_PAGE_SHOT"
fi

# Ctrl+Tab twice: the 时程对比 page, whose load button takes the focus; the
# file dialog, the record's path.
xdotool windowfocus --sync "$devices"
xdotool key ctrl+Tab ctrl+Tab
sleep 0.5
xdotool key space
sleep "$pause"
xdotool type --delay 10 "$record"
xdotool key Return
sleep 4

# From the load button to the time slider, as in the nonlinear window: the
# end of the record, the whole loop.
xdotool windowfocus --sync "$devices"
for _ in $(seq 16); do xdotool key Tab; done
xdotool key End
sleep "$pause"
# SCROLL_DOWN=N turns the wheel N notches over the lower part of the page,
# to look at the comparison, the energies and the tables.
if [ -n "${SCROLL_DOWN:-}" ]; then
  eval "$(xdotool getwindowgeometry --shell "$devices")"
  xdotool mousemove --window "$devices" $((WIDTH / 2)) $((HEIGHT - 40))
  for _ in $(seq "$SCROLL_DOWN"); do xdotool click 5; done
  sleep "$pause"
fi

xwd -silent -id "$devices" | xwdtopnm 2>/dev/null | pnmtopng > "$output"
echo "screenshot: wrote $output"
rm -rf "$scratch"
