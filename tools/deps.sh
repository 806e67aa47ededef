#!/bin/sh
# Installs what the build needs from Debian's packages when the machine lacks it.
# Each package and why:
#   cmake, ninja-build, g++   the build
#   libfreetype-dev           the device rasterises text with FreeType
#   fonts-dejavu-core         the device's fonts (DejaVu Sans, Serif and Mono)
#   fonts-dejavu-extra        DejaVu Sans Condensed, which "Tahoma" and "MS Shell
#                             Dlg" map to: its letters are as wide as the
#                             platform's, so dialog templates fit the screen
#   libpng-dev                the device writes screenshots as PNG
#   libx11-dev                the device's interactive window
#   libgtest-dev, libgmock-dev  the tests
#   xvfb                      an X server without a screen, for the test of the
#                             interactive window (CI has no display)
#   libxtst-dev               that test's input: real pointer and key events
#                             through the server's own input path (XTest)
#   libbenchmark-dev          the benchmarks
#   clang-14, libclang-rt-14-dev  the fuzz targets (fuzz/): libFuzzer and the
#                             sanitizers' runtime come with clang
#   mingw-w64-i686-dev        make portable: an independent set of Win32 headers
#                             for a 32-bit Windows target, which every program
#                             source must compile against as on a real SDK
set -e
need=""
for p in cmake ninja-build g++ pkg-config libfreetype-dev fonts-dejavu-core fonts-dejavu-extra libpng-dev libx11-dev libgtest-dev libgmock-dev libbenchmark-dev xvfb libxtst-dev clang-14 libclang-rt-14-dev mingw-w64-i686-dev; do
  dpkg -s "$p" >/dev/null 2>&1 || need="$need $p"
done
[ -z "$need" ] && exit 0
echo "Installing:$need"
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO=sudo
$SUDO apt-get update -q
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q $need
