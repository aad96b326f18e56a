#!/bin/bash
# Assembles the install tree dist/Marovek (to be copied to C:\Users\Public)
# from the 32-bit build (and the 64-bit Photoshop and Modo plug-ins), and a zip of it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
rm -rf dist
cmake --install build/windows-x86 --prefix dist/Marovek >/dev/null
# The 64-bit build adds only the plug-ins for 64-bit Photoshop and Modo.
cmake --install build/windows-x64 --prefix dist/Marovek --component PhotoshopPlugIn >/dev/null
cmake --install build/windows-x64 --prefix dist/Marovek --component ModoPlugIn >/dev/null
(cd dist && zip -qr Marovek.zip Marovek)
echo "install tree: dist/Marovek ($(find dist/Marovek -type f | wc -l) files), dist/Marovek.zip"
