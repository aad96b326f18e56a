#!/bin/bash
# Checks that every program an installed "Qev_Info.txt" names in one of its
# commands is installed beside it, in that application's folder (the core
# library starts the program from there). A program that this build does
# not make at all is reported as not built yet.
#   check-tree.sh BUILD_DIR
set -uo pipefail
build=$1
tree="$build/tree-check"
rm -rf "$tree"
cmake --install "$build" --prefix "$tree" >/dev/null || { echo "FAIL: install"; exit 1; }

failures=0
checked=0
for info in "$tree"/QevApps/*/Qev_Info.txt; do
    folder=$(dirname "$info")
    app=$(basename "$folder")
    while IFS= read -r line; do
        line=${line%$'\r'}
        case "$line" in
        LOCATE_COMMAND* | INIT_COMMAND* | EDIT_COMMAND*) ;;
        *) continue ;;
        esac
        # The program: the text before the first double quote, after the keyword.
        program=${line#* }
        program=${program%%\"*}
        checked=$((checked + 1))
        if [ -f "$folder/$program" ]; then
            continue
        elif [ -f "$build/bin/$program" ]; then
            echo "FAIL: $app: $program is built but not installed in QevApps/$app"
            failures=$((failures + 1))
        else
            echo "not built yet: $app: $program"
        fi
    done <"$info"
done
rm -rf "$tree"
echo "checked $checked commands, $failures failures"
[ "$checked" -gt 0 ] && [ "$failures" -eq 0 ]
