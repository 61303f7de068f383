#!/bin/sh
# GNOME's own background setting, with no session bus (so no portal answers) and the
# settings kept in a key file of a fresh configuration folder; then a desktop that is
# none of GNOME, KDE Plasma and Xfce, where nothing can take the wallpaper.
set -e
test_binary=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export DBUS_SESSION_BUS_ADDRESS="unix:path=$work/no-bus" GSETTINGS_BACKEND=keyfile XDG_CONFIG_HOME="$work/config"
XDG_CURRENT_DESKTOP=GNOME GRIDORA_SESSION=gnome "$test_binary" --gtest_filter='WallpaperSession.Gnome*'
PATH=/nonexistent XDG_CURRENT_DESKTOP=none GRIDORA_SESSION=none "$test_binary" \
  --gtest_filter='WallpaperSession.Nothing*'
