#!/bin/bash
# The road of one object, Ardune -> Photoshop -> Ardune, under Wine in a
# fresh prefix: the x86_64 build is installed in the tree exactly where the
# 32-bit deliverables go, the stand-ins take Ardune's and Photoshop's places,
# and the Ardune stand-in drives the library and checks what comes back.
#   round-trip.sh [--faces N] [--build DIR] [--prefix DIR] [--timeout SECONDS]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
faces=100000
build="$root/build/windows-x64"
prefix=""
timeout=()
while [ $# -gt 0 ]; do
    case "$1" in
    --faces) faces=$2 ;;
    --build) build=$2 ;;
    --prefix) prefix=$2 ;;
    --timeout) timeout=(--timeout "$2") ;;
    *) echo "usage: $0 [--faces N] [--build DIR] [--prefix DIR] [--timeout SECONDS]" >&2; exit 2 ;;
    esac
    shift 2
done
prefix=${prefix:-$build/wineprefix-roundtrip}

"$root/scripts/wine-prefix.sh" setup "$prefix"
trap '"$root/scripts/wine-prefix.sh" cleanup "$prefix"' EXIT

drive="$prefix/drive_c"
tree="$drive/users/Public/Marovek"
cmake --install "$build" --prefix "$tree" >/dev/null

# Ardune, with its folder as InitializeQev is given it.
mkdir -p "$drive/Apps/Ardune"
cp "$build/bin/HubStandIn.exe" "$drive/Apps/Ardune/Ardune.exe"

# Photoshop as the locator and the installer leave it: its path recorded
# under "PATH", the 64-bit plug-in in its "Plug-ins/Qev" folder.
photoshop="$drive/Program Files/Adobe/Photoshop"
mkdir -p "$photoshop/Plug-ins/Qev"
cp "$build/bin/PhotoshopStandIn.exe" "$photoshop/Photoshop.exe"
cp "$tree/QevApps/Photoshop/QevPlugIn64.8li" "$photoshop/Plug-ins/Qev/"
photoshopPath='C:\Program Files\Adobe\Photoshop\Photoshop.exe'
printf 'PATH = "%s"\n' "$photoshopPath" >"$tree/QevApps/Photoshop/Qev_Config.txt"

# Maya as the locator leaves it: a stand-in Maya and its path under "PATH",
# its installation ready for the installer (a "scripts/startup" folder, and
# a stand-in for Maya's own start-up script in the tree: it is not shipped).
# Ardune sends to it twice: once running with the receiver of its start-up
# script shown, once stopped.
maya="$drive/Program Files/Autodesk/Maya2011"
mkdir -p "$maya/bin" "$maya/scripts/startup"
printf '// stand-in for the start-up script of the Maya side\n' >"$tree/QevApps/Maya/QevScript.mel"
cp "$build/bin/FrontStandIn.exe" "$maya/bin/maya.exe"
mayaPath='C:\Program Files\Autodesk\Maya2011\bin\maya.exe'
printf 'PATH = "%s"\n' "$mayaPath" >"$tree/QevApps/Maya/Qev_Config.txt"
"$root/scripts/wine-run.sh" "$prefix" 'C:\Apps\Ardune\Ardune.exe' --send-maya --maya "$mayaPath"

"$root/scripts/wine-run.sh" "$prefix" 'C:\Apps\Ardune\Ardune.exe' --round-trip \
    --faces "$faces" --photoshop "$photoshopPath" "${timeout[@]}"
