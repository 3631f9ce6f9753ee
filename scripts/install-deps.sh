#!/usr/bin/env bash
# Installs the Debian packages the build, the program and the tests need.
# Only missing packages are installed; runs as root or through sudo.
set -euo pipefail

PACKAGES=(
  build-essential cmake pkg-config ccache clang-format
  qtbase5-dev qtbase5-dev-tools qttools5-dev-tools qtmultimedia5-dev
  libqt5multimedia5-plugins libqt5svg5
  gstreamer1.0-plugins-base gstreamer1.0-plugins-good gstreamer1.0-tools
  qt5-assistant qhelpgenerator-qt5 libqt5sql5-sqlite xdotool poppler-utils
  libgtest-dev libgmock-dev libbenchmark-dev
  libfluidsynth-dev fluid-soundfont-gm libpulse-dev
  librtmidi-dev
  libquazip1-qt5-dev zlib1g-dev
  python3 python3-fontforge fonts-noto-core
  pulseaudio pulseaudio-utils
  qttranslations5-l10n
  xvfb xauth x11-utils openbox
  breeze-icon-theme
  libfftw3-dev libaubio-dev
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
