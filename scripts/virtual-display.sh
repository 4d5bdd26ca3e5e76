# Sourced by the screenshot scripts. start_virtual_display WIDTHxHEIGHT starts
# Xvfb on the first free display number with a screen of that size, exports
# DISPLAY, and stops it, and the program whose pid the caller keeps in
# app_pid, when the script exits. use_language_setting FOLDER gives the run
# settings of its own in FOLDER: the language LANGUAGE_SETTING (zh or en,
# zh by default), nothing else remembered. find_window TITLE waits for a
# visible top-level window by its title and prints its id.
start_virtual_display() {
  local number=99
  while [ -e "/tmp/.X11-unix/X$number" ] || [ -e "/tmp/.X$number-lock" ]; do
    number=$((number + 1))
  done
  export DISPLAY=":$number"
  Xvfb "$DISPLAY" -screen 0 "$1x24" -nolisten tcp &
  xvfb_pid=$!
  app_pid=""
  trap 'if [ -n "$app_pid" ]; then kill "$app_pid" 2>/dev/null || true; fi; kill "$xvfb_pid" 2>/dev/null || true' EXIT
  for _ in $(seq 50); do
    [ -e "/tmp/.X11-unix/X$number" ] && break
    sleep 0.1
  done
  unset WAYLAND_DISPLAY
}

use_language_setting() {
  export XDG_CONFIG_HOME="$1/config"
  mkdir -p "$XDG_CONFIG_HOME/Kelvora"
  printf '[General]\nlanguage=%s\n' "${LANGUAGE_SETTING:-zh}" >"$XDG_CONFIG_HOME/Kelvora/Kelvora.conf"
}

find_window() {
  local id=""
  for _ in $(seq 100); do
    id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1 || true)
    [ -n "$id" ] && break
    sleep 0.1
  done
  if [ -z "$id" ]; then
    echo "screenshot: the window \"$1\" did not appear" >&2
    exit 1
  fi
  echo "$id"
}
