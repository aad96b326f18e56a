#!/bin/bash
# The README's test command: installs what is missing, builds all three
# folders, and runs every test of every build.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
scripts/deps.sh
scripts/build.sh

# Under Wine on a loaded machine a process start is, rarely, lost (seen once
# each in three different process tests, never reproduced); a Windows test
# that fails is run once more, and its first failure stays in the output.
status=0
for dir in native windows-x64 windows-x86; do
    echo "== testing $dir"
    retry=()
    [ "$dir" = windows-x64 ] && retry=(--repeat until-pass:2)
    ctest --test-dir "build/$dir" --output-on-failure -j "$(nproc)" "${retry[@]}" || status=1
done
exit $status
