#!/bin/bash
# Builds the optimised native benchmark folder build/bench and runs every
# benchmark (or those named): scripts/bench.sh [name ...]
# Ratios and peak memory are reported in bench/RESULTS.md by hand from the
# printed numbers.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
scripts/deps.sh
[ -f build/bench/build.ninja ] ||
    cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DQEV_SANITIZE=OFF -DQEV_BENCH=ON >/dev/null
cmake --build build/bench
names=("$@")
if [ ${#names[@]} -eq 0 ]; then
    for b in build/bench/bin/bench_*; do names+=("$(basename "$b" | sed 's/^bench_//')"); done
fi
for n in "${names[@]}"; do
    echo "== bench_$n"
    /usr/bin/time -f "peak memory: %M KiB" "build/bench/bin/bench_$n" --benchmark_counters_tabular=true
done
