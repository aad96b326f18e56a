#!/bin/bash
# The README's test command: installs what is missing, builds all three
# folders, and runs every test of every build.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
scripts/deps.sh
scripts/build.sh

# Under Wine on a loaded machine a process start was, rarely, lost (seen once
# each in three different process tests, never reproduced since, also not in
# repeated runs at a load of 30 on 8 cores). A Windows test that fails is
# run once more, by itself, and named plainly here; its first failure stays
# in the output above, and a failure that repeats fails the run.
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
