#!/usr/bin/env bash
# Installs the Debian 12 packages the build, the tests and the desktop program need
# (dpkg-dev, file, lintian and appstream for the package test; pngcheck, Pillow and
# ImageMagick decode the PNG writer's files in its test and the renderer benchmark; qpdf
# and poppler-utils check the printed PDFs; librsvg2-bin draws the plotter SVGs; a private
# session bus, a mock and the real wallpaper portal, and GNOME's settings schemas for the
# wallpaper tests; libwebp and giflib write the animations, and webp's webpmux and apngdis
# check them in their test).
# Runs apt-get only when something is missing; uses sudo when not run as root.
set -euo pipefail
packages=(cmake g++ ninja-build ccache pkg-config qt6-base-dev qt6-base-dev-tools
  libgtest-dev libgmock-dev libbenchmark-dev libpugixml-dev libsimpleini-dev libsodium-dev nlohmann-json3-dev
  libpng-dev zlib1g-dev libwebp-dev libgif-dev xvfb xauth clang libclang-rt-14-dev parallel
  dpkg-dev file lintian appstream
  pngcheck python3-pil imagemagick webp apngdis
  qpdf poppler-utils librsvg2-bin
  dbus-daemon libglib2.0-bin python3-dbusmock xdg-desktop-portal gsettings-desktop-schemas)
# The MIME database, xdg-utils and desktop-file-utils resolve projects and check the
# desktop entry in the desktop files' test.
packages+=(shared-mime-info xdg-utils desktop-file-utils)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
echo "Installing: ${missing[*]}"
"${sudo_cmd[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
