#!/bin/bash
# Builds the optimised native benchmark folder build/bench and runs the
# benchmarks named (every one when none is named) at one mesh size:
#   scripts/bench.sh [--size 1M|10M] [--dir FOLDER] [name ...] [-- benchmark flags ...]
# --size   faces of the generated meshes (default 1M; the fan of bench_qev_mesh
#          stays at a million corners)
# --dir    where benchmark files live (default /dev/shm, memory; give a disk
#          folder to measure the disk)
# Flags after "--" go to every benchmark unchanged, e.g.
#   scripts/bench.sh qev_mesh -- --benchmark_filter=Merge --benchmark_repetitions=3
# Each run starts with the facts a results table needs: commit, build type
# and flags, compiler, file folder, cores and load average (also at the end).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

size=1M
dir=/dev/shm
names=()
flags=()
while [ $# -gt 0 ]; do
    case $1 in
    --size) size=$2; shift 2 ;;
    --dir) dir=$2; shift 2 ;;
    --) shift; flags=("$@"); break ;;
    -*) echo "unknown option $1" >&2; exit 2 ;;
    *) names+=("$1"); shift ;;
    esac
done
case $size in
1M | 10M) ;;
*) echo "--size takes 1M or 10M" >&2; exit 2 ;;
esac
[ -d "$dir" ] && [ -w "$dir" ] || { echo "no writable folder $dir" >&2; exit 2; }

scripts/deps.sh
[ -f build/bench/build.ninja ] ||
    cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DQEV_SANITIZE=OFF -DQEV_BENCH=ON >/dev/null
if [ ${#names[@]} -eq 0 ]; then
    cmake --build build/bench -j4
    for b in build/bench/bin/bench_*; do names+=("$(basename "$b" | sed 's/^bench_//')"); done
else
    cmake --build build/bench -j4 --target "${names[@]/#/bench_}"
fi

cache() { sed -n "s/^$1:[A-Z]*=//p" build/bench/CMakeCache.txt; }
type=$(cache CMAKE_BUILD_TYPE)
echo "commit:   $(git rev-parse --short HEAD)$(git diff --quiet HEAD -- . || echo ' (with local changes)')"
echo "build:    build/bench, $type, flags: $(cache CMAKE_CXX_FLAGS) $(cache "CMAKE_CXX_FLAGS_${type^^}")" \
    "(plus -Wall -Wextra -ffp-contract=off; no sanitizers)"
echo "compiler: $("$(cache CMAKE_CXX_COMPILER)" --version | head -1)"
echo "files:    $dir ($(df -P "$dir" | awk 'NR == 2 { print $1 }')), size $size"
echo "machine:  $(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg) at start"

export QEV_BENCH_SIZE=$size QEV_BENCH_DIR=$dir
for n in "${names[@]}"; do
    echo "== bench_$n"
    /usr/bin/time -f "peak memory: %M KiB" "build/bench/bin/bench_$n" --benchmark_counters_tabular=true \
        ${flags[@]+"${flags[@]}"}
done
echo "machine:  load average $(cut -d' ' -f1-3 /proc/loadavg) at end"
