#!/bin/bash
# What the install-tree checks share; sourced by check-tree.sh and
# check-dist.sh, never run by itself.

failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# described_programs TREE
# One line "<app>\t<program>" for each command of every description file
# TREE/QevApps/<app>/Qev_Info.txt: the program is the text after the
# keyword up to the first double quote, which the core library starts from
# that application's folder.
described_programs() {
    local info app line program
    for info in "$1"/QevApps/*/Qev_Info.txt; do
        [ -f "$info" ] || continue
        app=$(basename "$(dirname "$info")")
        while IFS= read -r line || [ -n "$line" ]; do
            line=${line%$'\r'}
            case "$line" in
            LOCATE_COMMAND* | INIT_COMMAND* | EDIT_COMMAND*) ;;
            *) continue ;;
            esac
            program=${line#* }
            program=${program%%\"*}
            printf '%s\t%s\n' "$app" "$program"
        done <"$info"
    done
}
