#!/usr/bin/env bash
# Installs the Debian packages the client builds, runs and tests with.
# Only missing packages are installed, so repeated runs are quick.
set -euo pipefail

PACKAGES=(
  build-essential clang-16 lld-16 libclang-rt-16-dev cmake ninja-build ccache pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-declarative-dev qt6-declarative-dev-tools
  qt6-webengine-dev qt6-multimedia-dev qt6-svg-dev qt6-image-formats-plugins
  qt6-tools-dev qt6-l10n-tools qt6-qpa-plugins
  qml6-module-qtqml qml6-module-qtqml-models qml6-module-qtquick qml6-module-qtquick-controls qml6-module-qtquick-layouts
  qml6-module-qtquick-window qml6-module-qtquick-templates qml6-module-qtqml-workerscript
  qml6-module-qtquick-shapes qml6-module-qtwebengine qml6-module-qtmultimedia
  qml6-module-qt5compat-graphicaleffects
  qcoro-qt6-dev nlohmann-json3-dev libmpv-dev libsodium-dev qtkeychain-qt6-dev libfontconfig-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  gstreamer1.0-plugins-base gstreamer1.0-plugins-good gstreamer1.0-libav
  libgl1-mesa-dri xvfb xauth x11-utils imagemagick ffmpeg dbus-x11 fonts-dejavu-core
  mpv
  fonts-material-design-icons-iconfont
  qt6-shader-baker qt6-shadertools-dev
  dbus-daemon
  fonts-roboto
  fonts-noto-color-emoji
  g++-mingw-w64-x86-64-posix
  openbox
  xdotool
  x11-xkb-utils
  openssl
)

missing=()
for package in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update
  $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
fi
