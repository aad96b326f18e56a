#!/bin/bash
# Checks an assembled install tree (scripts/dist.sh) against what its users
# expect of it:
#   - the folders of the shared tree: Qevmark with Ardune's "Scripts",
#     QevApps, QevProjects\Default;
#   - every description file of tree/QevApps is shipped unchanged, and every
#     program its commands name lies beside it;
#   - every payload that the installers copy from their QevApps folder, as
#     programs/shared/InstallPayloads.h declares them (the installers take
#     their names from there): a deliverable of ours must be in place, an
#     application's own file is only listed (a deployment puts it in);
#   - every program that a deliverable starts by its fixed path in the tree
#     (a "C:\\Users\\Public\\Marovek\\...exe" literal in the sources);
#   - with DELIVERABLES (a build's deliverables.txt), every one of them is in
#     the tree;
#   - the machine type of every binary: x86_64 for the payloads declared
#     64-bit, i686 for everything else;
#   - the zip beside the tree lists exactly the tree's files and folders.
# Each fault is one line naming the file and what is wrong with it.
#   check-dist.sh OUTPUT_DIR [DELIVERABLES]   (OUTPUT_DIR holds Marovek and Marovek.zip)
# QEV_PAYLOADS=FILE reads the payloads from another header (the checker's
# own fault tests).
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=check-common.sh
. "$root/scripts/check-common.sh"
out=$1
deliverables=${2:-}
tree="$out/Marovek"
zipfile="$out/Marovek.zip"
payloads=${QEV_PAYLOADS:-$root/programs/shared/InstallPayloads.h}

[ -d "$tree" ] || { echo "FAIL: no install tree $tree"; exit 1; }

# Other files of this name anywhere in the tree, to tell a misplaced file
# from a missing one.
elsewhere() {
    local found
    found=$(cd "$tree" && find . -type f -name "$1" -printf '%P\n' | sort | paste -sd ' ')
    [ -z "$found" ] || echo " (a file of that name is at: $found)"
}

# require RELATIVE_PATH WHY
require() {
    [ -f "$tree/$1" ] || fail "missing $1: $2$(elsewhere "$(basename "$1")")"
}

# The folders every deliverable builds its paths on, and the one Ardune's
# return script lies in.
for folder in Qevmark Qevmark/Scripts QevApps QevProjects QevProjects/Default; do
    [ -d "$tree/$folder" ] || fail "missing folder $folder"
done

# Description files: shipped unchanged; every application folder has one
# (the core library counts only those).
for source in "$root"/tree/QevApps/*/Qev_Info.txt; do
    app=$(basename "$(dirname "$source")")
    installed="$tree/QevApps/$app/Qev_Info.txt"
    if [ ! -f "$installed" ]; then
        fail "missing QevApps/$app/Qev_Info.txt: the description file of $app"
    elif ! cmp -s "$source" "$installed"; then
        fail "QevApps/$app/Qev_Info.txt differs from tree/QevApps/$app/Qev_Info.txt"
    fi
done
for folder in "$tree"/QevApps/*/; do
    [ -f "$folder/Qev_Info.txt" ] ||
        fail "QevApps/$(basename "$folder") has no Qev_Info.txt: the core library skips it"
done

described=$(described_programs "$tree")
commands=0
while IFS=$'\t' read -r app program; do
    [ -n "$app" ] || continue
    commands=$((commands + 1))
    require "QevApps/$app/$program" "a command of QevApps/$app/Qev_Info.txt starts it from there"
done <<<"$described"
[ "$commands" -gt 0 ] || fail "no description file names a program"

# The installers' payloads, one declaration a line (see the header). A
# declaration this reading does not understand is a fault, not a payload
# passed over.
payload_re='^constexpr InstallPayload k[A-Za-z0-9]+\{"([^"]+)", "([^"]+)", PayloadKind::(Pe32|Pe64|AppOwnFile)\};$'
pe64=()
declared=0
while IFS= read -r line; do
    declared=$((declared + 1))
    if [[ ! "$line" =~ $payload_re ]]; then
        fail "cannot read the payload declaration in $(basename "$payloads"): $line"
        continue
    fi
    app=${BASH_REMATCH[1]}
    file="QevApps/$app/${BASH_REMATCH[2]}"
    kind=${BASH_REMATCH[3]}
    installer=$(echo "$described" | awk -F'\t' -v app="$app" \
        '$1 == app && $2 ~ /^QevInit/ { print $2; exit }')
    installer=${installer:-the installer of $app}
    case "$kind" in
    AppOwnFile) echo "not shipped (the application's own file, a deployment puts it in): $file" ;;
    Pe64) pe64+=("$file"); require "$file" "$installer copies it from there" ;;
    *) require "$file" "$installer copies it from there" ;;
    esac
done < <(grep -E '^[^/]*\<InstallPayload\s+k' "$payloads")
[ "$declared" -gt 0 ] || fail "no payload declared in $payloads"

# Programs started by their fixed path in the tree.
while IFS= read -r path; do
    require "$path" "a deliverable starts it by this fixed path"
done < <(grep -rhoiE --include='*.cpp' --include='*.h' \
             '"C:\\\\Users\\\\Public\\\\Marovek\\\\[^"]+\.exe"' \
             "$root/common" "$root/core" "$root/photoshop" "$root/programs" |
         sed -E 's/^"[^"]*Marovek\\\\//; s/"$//; s/\\\\/\//g' | sort -u)

if [ -n "$deliverables" ]; then
    while IFS=$'\t' read -r built _; do
        [ -n "$built" ] || continue
        name=$(basename "$built")
        [ -n "$(cd "$tree" && find . -type f -name "$name" -print -quit)" ] ||
            fail "the deliverable $name is not in the tree"
    done <"$deliverables"
fi

# pe_type FILE: "i686" or "x86_64" from the PE header's machine and
# optional-header magic, else what was found instead.
pe_type() {
    local f=$1 offset signature machine magic
    [ "$(head -c 2 "$f")" = MZ ] || { echo "not a PE file"; return; }
    offset=$(od -An -t u4 -j 60 -N 4 "$f" | tr -d ' ')
    signature=$(od -An -t x1 -j "$offset" -N 4 "$f" | tr -d ' ')
    [ "$signature" = 50450000 ] || { echo "not a PE file"; return; }
    machine=$(od -An -t x1 -j $((offset + 4)) -N 2 "$f" | awk '{ print $2 $1 }')
    magic=$(od -An -t x1 -j $((offset + 24)) -N 2 "$f" | awk '{ print $2 $1 }')
    case "$machine/$magic" in
    014c/010b) echo i686 ;;
    8664/020b) echo x86_64 ;;
    *) echo "machine 0x$machine with optional header 0x$magic" ;;
    esac
}

binaries=0
while IFS= read -r file; do
    binaries=$((binaries + 1))
    want=i686
    for wide in "${pe64[@]}"; do
        [ "$file" = "$wide" ] && want=x86_64
    done
    got=$(pe_type "$tree/$file")
    [ "$got" = "$want" ] || fail "$file is $got, expected $want"
done < <(cd "$tree" && find . -type f \( -iname '*.exe' -o -iname '*.dll' -o -iname '*.8li' \
                                        -o -iname '*.lx' \) -printf '%P\n' | sort)

# The zip: the same files and folders as the tree.
if [ ! -f "$zipfile" ]; then
    fail "missing $(basename "$zipfile") beside the tree"
else
    listed=$(zip -sf "$zipfile" | sed -n 's/^  //p' | sort)
    present=$(cd "$out" && find Marovek \( -type d -printf '%p/\n' \) -o -print | sort)
    while IFS= read -r entry; do
        [ -z "$entry" ] || fail "$entry is in the tree but not in $(basename "$zipfile")"
    done < <(comm -23 <(echo "$present") <(echo "$listed"))
    while IFS= read -r entry; do
        [ -z "$entry" ] || fail "$entry is in $(basename "$zipfile") but not in the tree"
    done < <(comm -13 <(echo "$present") <(echo "$listed"))
fi

echo "checked $tree: $commands commands, $declared payloads, $binaries binaries; $failures faults"
[ "$failures" -eq 0 ]
