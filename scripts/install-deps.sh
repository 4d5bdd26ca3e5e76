#!/usr/bin/env bash
# Installs the Debian packages the build, the window, the Python module and
# the tests need.
# Idempotent: does nothing, not even an apt-get update, when all are present.
set -euo pipefail
packages=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-charts-dev qt6-svg-dev libqt6opengl6-dev qt6-tools-dev qt6-l10n-tools libgl-dev
  qt6-translations-l10n
  libcli11-dev nlohmann-json3-dev libeigen3-dev
  libcairo2-dev libpango1.0-dev poppler-utils
  pybind11-dev python3-dev python3-numpy
  python3-pytest python3-dask python3-distributed python3-matplotlib
  libgtest-dev libbenchmark-dev
  clang-14 libclang-rt-14-dev clang-tidy clang-format
  fonts-wqy-microhei fonts-liberation
  lintian appstream dpkg-dev file
  xvfb xauth x11-apps x11-utils netpbm xdotool
  locales
)
missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi
echo "Installing: ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
