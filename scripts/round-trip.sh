#!/bin/bash
# The road of one object, Ardune -> Photoshop (or 3ds Max) -> Ardune, under
# Wine in a fresh prefix: the x86_64 build is installed in the tree exactly
# where the 32-bit deliverables go, the stand-ins take Ardune's and the
# application's places, and the Ardune stand-in drives the library and
# checks what comes back.
#   round-trip.sh [--app photoshop|max] [--faces N] [--build DIR] [--prefix DIR]
#                 [--timeout SECONDS]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
app=photoshop
faces=100000
build="$root/build/windows-x64"
prefix=""
timeout=()
while [ $# -gt 0 ]; do
    case "$1" in
    --app) app=$2 ;;
    --faces) faces=$2 ;;
    --build) build=$2 ;;
    --prefix) prefix=$2 ;;
    --timeout) timeout=(--timeout "$2") ;;
    *) echo "usage: $0 [--app photoshop|max] [--faces N] [--build DIR] [--prefix DIR]" \
        "[--timeout SECONDS]" >&2; exit 2 ;;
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
photoshop_road() {
    local photoshop="$drive/Program Files/Adobe/Photoshop"
    mkdir -p "$photoshop/Plug-ins/Qev"
    cp "$build/bin/PhotoshopStandIn.exe" "$photoshop/Photoshop.exe"
    cp "$tree/QevApps/Photoshop/QevPlugIn64.8li" "$photoshop/Plug-ins/Qev/"
    local photoshopPath='C:\Program Files\Adobe\Photoshop\Photoshop.exe'
    printf 'PATH = "%s"\n' "$photoshopPath" >"$tree/QevApps/Photoshop/Qev_Config.txt"
    "$root/scripts/wine-run.sh" "$prefix" 'C:\Apps\Ardune\Ardune.exe' --round-trip \
        --faces "$faces" --photoshop "$photoshopPath" "${timeout[@]}"
}

# 3ds Max as the locator leaves it: its path recorded under "PATH". The
# stand-in plays its side script as well; it is started by the road.
max_road() {
    local max="$drive/Program Files/Autodesk/3ds Max"
    mkdir -p "$max"
    cp "$build/bin/MaxStandIn.exe" "$max/3dsmax.exe"
    local maxPath='C:\Program Files\Autodesk\3ds Max\3dsmax.exe'
    printf 'PATH = "%s"\n' "$maxPath" >"$tree/QevApps/Max/Qev_Config.txt"
    "$root/scripts/wine-run.sh" "$prefix" 'C:\Apps\Ardune\Ardune.exe' --round-trip \
        --faces "$faces" --max "$maxPath" "${timeout[@]}"
}

case "$app" in
photoshop) photoshop_road ;;
max) max_road ;;
*) echo "$0: no road to '$app' (photoshop or max)" >&2; exit 2 ;;
esac
