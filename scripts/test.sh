#!/bin/bash
# The README's test command: installs what is missing, builds all three
# folders, and runs every test of every build.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
scripts/deps.sh
scripts/build.sh

# A Windows test that fails is run once more, by itself, and named plainly
# here; its first failure stays in the output above, and a failure that
# repeats fails the run. Kept for Wine's own rare faults on a loaded machine
# (once, the dynamic loader's assertion as a wine64 process exited after its
# tests had passed); the races of our own that once looked like lost
# process starts are mended.
status=0
for dir in native windows-x64 windows-x86; do
    echo "== testing $dir"
    if ctest --test-dir "build/$dir" --output-on-failure -j "$(nproc)"; then
        continue
    fi
    if [ "$dir" != windows-x64 ]; then
        status=1
        continue
    fi
    failed=$(cut -d: -f2 "build/$dir/Testing/Temporary/LastTestsFailed.log" | tr '\n' ' ')
    echo "== RETRIED under Wine (failed once): $failed"
    ctest --test-dir "build/$dir" --output-on-failure --rerun-failed || status=1
done
exit $status
