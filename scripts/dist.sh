#!/bin/bash
# Assembles the install tree Marovek (to be copied to C:\Users\Public) from
# the 32-bit build and the 64-bit Photoshop and Modo plug-ins, and a zip of
# it, in OUTPUT_DIR (default: dist in the checkout). Only OUTPUT_DIR/Marovek
# and OUTPUT_DIR/Marovek.zip are replaced; nothing else there is touched.
#   dist.sh [OUTPUT_DIR [X86_BUILD X64_BUILD]]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-$root/dist}
x86=${2:-$root/build/windows-x86}
x64=${3:-$root/build/windows-x64}
mkdir -p "$out"
out=$(cd "$out" && pwd)
rm -rf "$out/Marovek" "$out/Marovek.zip"
cmake --install "$x86" --prefix "$out/Marovek" >/dev/null
# The 64-bit build adds only the plug-ins for 64-bit Photoshop and Modo.
cmake --install "$x64" --prefix "$out/Marovek" --component PhotoshopPlugIn >/dev/null
cmake --install "$x64" --prefix "$out/Marovek" --component ModoPlugIn >/dev/null
(cd "$out" && zip -qr Marovek.zip Marovek)
echo "install tree: $out/Marovek ($(find "$out/Marovek" -type f | wc -l) files), $out/Marovek.zip"
