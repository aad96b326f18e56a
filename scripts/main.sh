#!/bin/bash
# The README's main command: installs what is missing, builds every
# deliverable for both bitnesses, assembles dist/, and runs the roads of the
# system under Wine, each in a sandboxed prefix of its own, one line per
# step: locate and install of the five applications, Ardune -> Photoshop ->
# Ardune on a sculpt of about 100k quads followed by the two sends to Maya,
# a send to Cinema 4D, the object path namer and a settings round trip;
# Ardune -> 3ds Max -> Ardune; Ardune -> Modo -> Ardune. The last line says
# whether every road passed.
#   QEV_FACES=N scripts/main.sh    another sculpt size
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
set -e
scripts/deps.sh
scripts/build.sh
scripts/dist.sh
set +e

faces=${QEV_FACES:-100000}
roads=(photoshop max modo)
failed=()
for road in "${roads[@]}"; do
    echo "== road: $road ($faces quads)"
    scripts/round-trip.sh --app "$road" --faces "$faces" || failed+=("$road")
done
if [ ${#failed[@]} -eq 0 ]; then
    echo "== every road passed: ${roads[*]}"
else
    echo "== FAILED roads: ${failed[*]} (passed: $(( ${#roads[@]} - ${#failed[@]} )) of ${#roads[@]})"
    exit 1
fi
