#!/bin/bash
# Checks that every program an installed "Qev_Info.txt" names in one of its
# commands is installed beside it, in that application's folder (the core
# library starts the program from there). A program that this build does
# not make at all is reported as not built yet.
#   check-tree.sh BUILD_DIR
set -uo pipefail
# shellcheck source=check-common.sh
. "$(dirname "$0")/check-common.sh"
build=$1
tree="$build/tree-check"
rm -rf "$tree"
cmake --install "$build" --prefix "$tree" >/dev/null || { echo "FAIL: install"; exit 1; }

checked=0
while IFS=$'\t' read -r app program; do
    checked=$((checked + 1))
    if [ -f "$tree/QevApps/$app/$program" ]; then
        continue
    elif [ -f "$build/bin/$program" ]; then
        fail "$app: $program is built but not installed in QevApps/$app"
    else
        echo "not built yet: $app: $program"
    fi
done < <(described_programs "$tree")
rm -rf "$tree"
echo "checked $checked commands, $failures failures"
[ "$checked" -gt 0 ] && [ "$failures" -eq 0 ]
