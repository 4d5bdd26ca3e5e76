#!/usr/bin/env bash
# Takes a screenshot of the time-history window (时程分析) on a virtual X
# display (Xvfb), driving the program as a person would: the 分析 menu by
# keyboard, the record examples/synthetic-sweep.AT2 typed into the file
# dialog, the time slider moved to the roof's largest swing. Writes a PNG, by
# default docs/screenshot-history.png. Needs a build (build/kelvora) and the
# Debian packages xvfb, xdotool, x11-apps, x11-utils and netpbm, which
# scripts/install-deps.sh installs.
#
#   scripts/screenshot-history.sh [OUTPUT.png]
set -euo pipefail
cd "$(dirname "$0")/.."
output=${1:-docs/screenshot-history.png}
record="$PWD/examples/synthetic-sweep.AT2"
if [ ! -x build/kelvora ]; then
  echo "screenshot: build/kelvora is missing; run ./run or ./test first" >&2
  exit 1
fi
mkdir -p "$(dirname "$output")"

. scripts/virtual-display.sh
start_virtual_display 1400x1000
LC_ALL=C.UTF-8 QT_QPA_PLATFORM=xcb build/kelvora &
app_pid=$!

# Waits for a top-level window by its title and prints its id.
find_window() {
  local id=""
  for _ in $(seq 100); do
    id=$(xdotool search --name "$1" 2>/dev/null | head -1 || true)
    [ -n "$id" ] && break
    sleep 0.1
  done
  if [ -z "$id" ]; then
    echo "screenshot: the window \"$1\" did not appear" >&2
    exit 1
  fi
  echo "$id"
}
pause="${SCREENSHOT_PAUSE:-1}"

main=$(find_window 'Kelvora \(Jacobi\)')
sleep "$pause"
# Alt alone gives the menu bar the keyboard: 文件, 计算, then 分析, whose
# third item is 时程分析… (the units submenu follows it).
xdotool windowfocus --sync "$main"
xdotool key alt
sleep 0.3
xdotool key Right Right Down
sleep 0.3
xdotool key Down Down Return
history=$(find_window '时程分析')
sleep "$pause"

# The load button has the focus: open the file dialog, type the record's path.
xdotool windowfocus --sync "$history"
xdotool key space
sleep "$pause"
xdotool type --delay 10 "$record"
xdotool key Return
sleep "$pause"

# From the load button to the time slider: damping, modes, scale, compute,
# play, speed, slider (g, fixed with the units kN, and the hidden cancel
# button take no focus). Two pages of a twentieth of the record and 26
# steps: t = 1.26 s, the roof's peak.
xdotool windowfocus --sync "$history"
xdotool key Tab Tab Tab Tab Tab Tab Tab Prior Prior
for _ in $(seq 26); do xdotool key Right; done
sleep "$pause"

xwd -silent -id "$history" | xwdtopnm 2>/dev/null | pnmtopng > "$output"
echo "screenshot: wrote $output"
