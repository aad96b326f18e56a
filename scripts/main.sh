#!/bin/bash
# The README's main command: installs what is missing, builds every
# deliverable for both bitnesses, assembles dist/, and drives the core
# library from the hub stand-in under Wine.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
scripts/deps.sh
scripts/build.sh
scripts/dist.sh

prefix="$root/build/windows-x64/wineprefix-main"
scripts/wine-prefix.sh setup "$prefix"
trap 'scripts/wine-prefix.sh cleanup "$prefix"' EXIT
scripts/wine-run.sh "$prefix" build/windows-x64/bin/HubStandIn.exe
