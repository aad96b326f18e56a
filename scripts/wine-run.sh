#!/bin/sh
# Runs a Windows program under wine64 in the given prefix:
#   wine-run.sh PREFIX program.exe [arguments...]
# ctest uses it as the cross-compiling emulator of the Windows builds.
prefix=$1
shift
export WINEPREFIX="$prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
exec /usr/lib/wine/wine64 "$@"
