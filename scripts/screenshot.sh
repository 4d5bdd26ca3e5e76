#!/usr/bin/env bash
# Takes a screenshot of the Kelvora window on a virtual X display (Xvfb) and
# writes it as a PNG, by default docs/screenshot.png. Needs a build
# (build/kelvora) and the Debian packages xvfb, x11-apps and netpbm, which
# scripts/install-deps.sh installs.
#
#   scripts/screenshot.sh [OUTPUT.png]
set -euo pipefail
cd "$(dirname "$0")/.."
output=${1:-docs/screenshot.png}
if [ ! -x build/kelvora ]; then
  echo "screenshot: build/kelvora is missing; run ./run or ./test first" >&2
  exit 1
fi
mkdir -p "$(dirname "$output")"

display_number=99
while [ -e "/tmp/.X11-unix/X$display_number" ] || [ -e "/tmp/.X$display_number-lock" ]; do
  display_number=$((display_number + 1))
done
export DISPLAY=":$display_number"
# The window sits at (371, 212) with its frame; the screen leaves room round it.
Xvfb "$DISPLAY" -screen 0 1100x720x24 -nolisten tcp &
xvfb_pid=$!
app_pid=""
cleanup() {
  if [ -n "$app_pid" ]; then kill "$app_pid" 2>/dev/null || true; fi
  kill "$xvfb_pid" 2>/dev/null || true
}
trap cleanup EXIT

for _ in $(seq 50); do
  [ -e "/tmp/.X11-unix/X$display_number" ] && break
  sleep 0.1
done
unset WAYLAND_DISPLAY
LC_ALL=C.UTF-8 QT_QPA_PLATFORM=xcb build/kelvora &
app_pid=$!
# The example is calculated while the window opens; give it time to paint.
sleep "${SCREENSHOT_DELAY:-3}"

# Without a window manager there is no frame: cut the window's own area out
# of the screen by its geometry.
window_id=$(xwininfo -root -tree | awk '/"Kelvora \(Jacobi\)"/ {print $1; exit}')
if [ -z "$window_id" ]; then
  echo "screenshot: the Kelvora window did not appear" >&2
  exit 1
fi
xwd -silent -id "$window_id" | xwdtopnm 2>/dev/null | pnmtopng > "$output"
echo "screenshot: wrote $output"
