#!/bin/bash
# Installs what a fresh Debian machine lacks for building and testing.
# wine32 is not needed: every Windows test runs the 64-bit build.
# The peer libraries at the end are linked into bench/ only, never into a
# deliverable.
set -euo pipefail
packages=(cmake ninja-build g++ googletest libbenchmark-dev
          g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix binutils-mingw-w64
          wine wine64 zip
          libmeshoptimizer-dev libassimp-dev libtinyobjloader-dev)
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "installing: ${missing[*]}"
    SUDO=""
    [ "$(id -u)" -eq 0 ] || SUDO=sudo
    $SUDO apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${missing[@]}" >/dev/null
fi
