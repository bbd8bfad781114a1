#!/usr/bin/env bash
# Installs the Debian packages drovane builds and tests with. Idempotent and
# quick when everything is already there.
set -euo pipefail
packages=(build-essential cmake ninja-build clang libclang-rt-14-dev nlohmann-json3-dev libutf8proc-dev
          libgtest-dev libgmock-dev libbenchmark-dev python3 valgrind pkg-config
          # the Linux desktop backend: X11 through xcb, the keymap through
          # libxkbcommon-x11, the accessibility bus through sd-bus
          libxcb1-dev libxcb-xtest0-dev libxcb-xkb-dev libxcb-ewmh-dev libxcb-icccm4-dev
          libxkbcommon-dev libxkbcommon-x11-dev libsystemd-dev
          # the Wayland side: libwayland-client's headers and wayland-scanner
          libwayland-dev
          # the headless desktop the tests, the demo and the benchmarks run on
          xvfb openbox dbus at-spi2-core x11-utils x11-xserver-utils x11-xkb-utils xdotool wmctrl
          python3-gi gir1.2-gtk-3.0 gir1.2-atspi-2.0 python3-pyatspi python3-pyqt5 gtk-3-examples
          fonts-dejavu-core fonts-noto-color-emoji
          # the headless Wayland desktop (sway, run as an unprivileged user),
          # its screenshots, Qt's Wayland platform, and wtype for the benchmark
          sway grim wtype qtwayland5 util-linux passwd
          # the GTK 4 fixture of the Wayland tests, and XWayland for X clients there
          gir1.2-gtk-4.0 xwayland
          # applications of other toolkits the desktop tests drive: GTK 4, Qt 5
          # and 6, Java with the ATK bridge, LibreOffice, the two browsers, a
          # terminal without accessibility (Swing needs the full Java runtime:
          # the headless one has no X11 display)
          gtk-4-examples featherpad qt6ct default-jdk-headless default-jre libatk-wrapper-java
          libatk-wrapper-java-jni libreoffice-writer libreoffice-gtk3 chromium firefox-esr xterm)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  sudo=""
  [[ $(id -u) -ne 0 ]] && sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
