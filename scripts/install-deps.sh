#!/usr/bin/env bash
# Installs what a fresh Debian 12 machine lacks to build, run and test corvane.
set -euo pipefail
PACKAGES=(
  g++ cmake ninja-build pkg-config
  clang libclang-rt-dev
  qt6-base-dev qt6-base-dev-tools libgl-dev qt6-translations-l10n
  libgtest-dev libgmock-dev libbenchmark-dev
  libicu-dev unicode-data
  libjpeg62-turbo-dev libjpeg-turbo-progs
  fonts-wqy-microhei xvfb xauth
  khard python3-vobject
  qt6-multimedia-dev gstreamer1.0-plugins-base gstreamer1.0-plugins-good
)
missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${missing[@]}"
fi
