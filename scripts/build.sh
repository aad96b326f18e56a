#!/bin/bash
# Configures and builds the three build folders:
#   build/native       tests under AddressSanitizer and UBSan
#   build/windows-x64  everything 64-bit; every Windows test runs here (wine64)
#   build/windows-x86  the 32-bit deliverables
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

configure() {
    local dir=$1
    shift
    [ -f "build/$dir/build.ninja" ] ||
        cmake -S . -B "build/$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
}
configure native
configure windows-x64 -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-mingw-x86_64.cmake"
configure windows-x86 -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-mingw-i686.cmake"

for dir in native windows-x64 windows-x86; do
    echo "== building $dir"
    cmake --build "build/$dir"
done
