#!/bin/bash
# The road of one object, Ardune -> Photoshop (or 3ds Max, or Modo) -> Ardune,
# under Wine in a fresh prefix: the x86_64 build is installed in the tree
# exactly where the 32-bit deliverables go, the stand-ins take Ardune's and
# the applications' places, and the Ardune stand-in drives the library and
# checks what comes back.
#   round-trip.sh [--app photoshop|max|modo] [--faces N] [--build DIR] [--prefix DIR]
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
    *) echo "usage: $0 [--app photoshop|max|modo] [--faces N] [--build DIR] [--prefix DIR]" \
        "[--timeout SECONDS]" >&2; exit 2 ;;
    esac
    shift 2
done
prefix=${prefix:-$build/wineprefix-roundtrip}

"$root/scripts/wine-prefix.sh" setup "$prefix"
trap '"$root/scripts/wine-prefix.sh" cleanup "$prefix" || exit 1' EXIT

drive="$prefix/drive_c"
tree="$drive/users/Public/Marovek"
cmake --install "$build" --prefix "$tree" >/dev/null

# Ardune, with its folder as InitializeQev is given it.
mkdir -p "$drive/Apps/Ardune"
cp "$build/bin/HubStandIn.exe" "$drive/Apps/Ardune/Ardune.exe"

# Stand-in installations of the five applications in the prefix's Program
# Files, laid out as their own installers leave them; the Ardune stand-in
# locates and installs each one through the library before the road. On the
# 3ds Max road the 3ds Max stand-in plays its side script as well.
programFiles="$drive/Program Files"
standIn() { mkdir -p "$(dirname "$2")" && cp "$build/bin/$1" "$2"; }
photoshop="$programFiles/Adobe/Photoshop"
standIn PhotoshopStandIn.exe "$photoshop/Photoshop.exe"
mkdir -p "$photoshop/Plug-ins"
standIn FrontStandIn.exe "$programFiles/Autodesk/Maya2011/bin/maya.exe"
mkdir -p "$programFiles/Autodesk/Maya2011/scripts/startup"
maxStandIn=FrontStandIn.exe
[ "$app" = max ] && maxStandIn=MaxStandIn.exe
standIn "$maxStandIn" "$programFiles/Autodesk/3ds Max 2011/3dsmax.exe"
mkdir -p "$programFiles/Autodesk/3ds Max 2011/Scripts/Startup"
standIn FrontStandIn.exe "$programFiles/MAXON/CINEMA 4D R12/CINEMA 4D.exe"
mkdir -p "$programFiles/MAXON/CINEMA 4D R12/library/scripts"
# Modo is the Modo test host, which carries the version of a 64-bit Modo 401.
modo="$programFiles/Luxology/modo/401"
standIn ModoHost.exe "$modo/modo.exe"
mkdir -p "$modo/resrc" "$modo/extra"
photoshopPath='C:\Program Files\Adobe\Photoshop\Photoshop.exe'
maxPath='C:\Program Files\Autodesk\3ds Max 2011\3dsmax.exe'

# The applications' own scripts are not shipped: stand-in payloads, in this
# prefix only, where the installers expect them.
for payload in Max/Macro_Qev.ms Cinema4D/QevmarkFromCinema4D.csc Maya/QevScript.mel \
    Modo/Qev_Cat401.cfg; do
    printf -- '-- stand-in for %s: the real file is not shipped\r\n' "$payload" \
        >"$tree/QevApps/$payload"
done

ardune() { "$root/scripts/wine-run.sh" "$prefix" 'C:\Apps\Ardune\Ardune.exe' "$@"; }
case "$app" in
photoshop)
    ardune --round-trip --faces "$faces" --photoshop "$photoshopPath" "${timeout[@]}"
    # Ardune sends to the located Maya twice: once running with the receiver
    # of its start-up script shown, once stopped.
    ardune --send-maya --maya 'C:\Program Files\Autodesk\Maya2011\bin\maya.exe'
    # A send to the located Cinema 4D, the object path namer and a typed
    # setting kept through the library.
    ardune --extras
    ;;
max) ardune --round-trip --faces "$faces" --max "$maxPath" "${timeout[@]}" ;;
modo)
    ardune --round-trip --faces "$faces" --modo 'C:\Program Files\Luxology\modo\401\modo.exe' \
        "${timeout[@]}"
    ;;
*) echo "$0: no road to '$app' (photoshop, max or modo)" >&2; exit 2 ;;
esac
