#!/bin/bash
# The README's test command: installs what is missing, builds all three
# folders, and runs every test of every build.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
scripts/deps.sh
scripts/build.sh

status=0
for dir in native windows-x64 windows-x86; do
    echo "== testing $dir"
    ctest --test-dir "build/$dir" --output-on-failure -j "$(nproc)" || status=1
done
exit $status
