#!/bin/bash
# The round trips (Photoshop, 3ds Max, then Modo, or the one asked for) as
# benchmarks: 1M and 10M quads (or the counts given), each printing the time
# of every step and the peak working set of every program. bench/RESULTS.md
# keeps the numbers.
#   bench-round-trip.sh [--app photoshop|max|modo] [faces ...]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
scripts/deps.sh
scripts/build.sh >/dev/null
apps=(photoshop max modo)
if [ "${1:-}" = --app ]; then
    apps=("$2")
    shift 2
fi
counts=("$@")
photoshopRecord="build/windows-x64/wineprefix-roundtrip/drive_c/Program Files/Adobe/Photoshop"
photoshopRecord+="/Photoshop.exe.record.txt"
[ ${#counts[@]} -gt 0 ] || counts=(1000000 10000000)
for app in "${apps[@]}"; do
    for faces in "${counts[@]}"; do
        echo "== round trip ($app), $faces quads"
        scripts/round-trip.sh --app "$app" --faces "$faces" --timeout 3600
        # The stand-in Photoshop's own line: the process's peak, and the
        # plug-in's peak once the export is written (the reading of the layer
        # may be the larger one).
        [ "$app" != photoshop ] || grep -h '^action=' "$photoshopRecord" || true
    done
done
