#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Velbrook need, when missing.
# With --bench, also what the benchmarks compare with and run under: the editors beside it, a
# session bus with the accessibility bus, Python.
set -euo pipefail
packages=(
  g++ cmake ninja-build pkgconf
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev qt6-image-formats-plugins qt6-webengine-dev qt6-declarative-dev libgl-dev libx11-dev fonts-dejavu-core
  libqscintilla2-qt6-dev libuchardet-dev libxxhash-dev libpcre2-dev
  libtidy-dev libhunspell-dev hunspell-en-us
  xvfb xauth x11-utils xdotool
  desktop-file-utils appstream dpkg-dev file
  acl attr
)
if [ "${1:-}" = --bench ]; then
  packages+=(scite featherpad geany ripgrep linkchecker dbus-daemon at-spi2-core libglib2.0-bin python3 python3-dbus python3-gi)
fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -qq || true
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
