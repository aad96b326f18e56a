#!/bin/bash
# The round trip as a benchmark: 1M and 10M quads (or the counts given),
# each printing the time of every step and the peak working set of every
# program. bench/RESULTS.md keeps the numbers.
#   bench-round-trip.sh [faces ...]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
scripts/deps.sh
scripts/build.sh >/dev/null
counts=("$@")
[ ${#counts[@]} -gt 0 ] || counts=(1000000 10000000)
for faces in "${counts[@]}"; do
    echo "== round trip, $faces quads"
    scripts/round-trip.sh --faces "$faces" --timeout 3600
done
