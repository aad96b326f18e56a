#!/bin/bash
# Shows that check-dist.sh catches the faults it is there for: each case
# copies a good install tree (scripts/dist.sh) to a scratch folder, breaks
# one thing, zips the tree again (unless the zip is what is broken) and
# expects check-dist.sh to fail with a line naming that thing.
#   check-dist-faults.sh OUTPUT_DIR     (OUTPUT_DIR holds a good Marovek)
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
good=$1
scratch="$good/faults"
header="$root/programs/shared/InstallPayloads.h"

# One case a line: name | how to break the tree in "$t" | the expected line.
cases=(
    "payload removed|rm \"\$t/QevApps/Photoshop/QevPlugIn64.8li\"|FAIL: missing QevApps/Photoshop/QevPlugIn64.8li: QevInitPhotoshop.exe copies it from there"
    "payload misplaced|mv \"\$t/QevApps/Modo/Modo401 - 64bits/qevio.lx\" \"\$t/QevApps/Modo/\"|FAIL: missing QevApps/Modo/Modo401 - 64bits/qevio.lx: QevInitModo.exe copies it from there (a file of that name is at: QevApps/Modo/qevio.lx)"
    "64-bit plug-in of the wrong machine|cp \"\$t/QevApps/Photoshop/QevPlugIn.8li\" \"\$t/QevApps/Photoshop/QevPlugIn64.8li\"|FAIL: QevApps/Photoshop/QevPlugIn64.8li is i686, expected x86_64"
    "32-bit program of the wrong machine|cp \"\$t/QevApps/Modo/Modo401 - 64bits/qevio.lx\" \"\$t/Qevmark/QevDLL.dll\"|FAIL: Qevmark/QevDLL.dll is x86_64, expected i686"
    "binary that is no PE file|printf 'MZ but nothing more' >\"\$t/QevApps/Max/QevInitMax.exe\"|FAIL: QevApps/Max/QevInitMax.exe is not a PE file, expected i686"
    "described program missing|rm \"\$t/QevApps/Max/QevmarkToMax.exe\"|FAIL: missing QevApps/Max/QevmarkToMax.exe: a command of QevApps/Max/Qev_Info.txt starts it from there"
    "locator missing from one folder|rm \"\$t/QevApps/Cinema4D/QevLocateApp.exe\"|FAIL: missing QevApps/Cinema4D/QevLocateApp.exe: a command of QevApps/Cinema4D/Qev_Info.txt starts it from there (a file of that name is at: "
    "program started by its fixed path missing|rm \"\$t/Qevmark/QevmarkFromApp.exe\"|FAIL: missing Qevmark/QevmarkFromApp.exe: a deliverable starts it by this fixed path"
    "description file changed|echo 'IMPORT_FLIP_X Yes' >>\"\$t/QevApps/Maya/Qev_Info.txt\"|FAIL: QevApps/Maya/Qev_Info.txt differs from tree/QevApps/Maya/Qev_Info.txt"
    "description file missing|rm \"\$t/QevApps/Modo/Qev_Info.txt\"|FAIL: missing QevApps/Modo/Qev_Info.txt: the description file of Modo"
    "exchange folder missing|rmdir \"\$t/QevProjects/Default\"|FAIL: missing folder QevProjects/Default"
    "zip lacks a file|(cd \"\$t/..\" && zip -qd Marovek.zip Marovek/Qevmark/QevDLL.dll)|FAIL: Marovek/Qevmark/QevDLL.dll is in the tree but not in Marovek.zip"
    "payload declaration unreadable|sed 's/^constexpr InstallPayload kPhotoshopPlugIn64/inline &/' \"$header\" >\"\$t/../Payloads.h\"|FAIL: cannot read the payload declaration in Payloads.h"
)

failures=0
rm -rf "$scratch"
for entry in "${cases[@]}"; do
    IFS='|' read -r name breakage expected <<<"$entry"
    out="$scratch/case"
    rm -rf "$out"
    mkdir -p "$out"
    cp -a "$good/Marovek" "$good/Marovek.zip" "$out/"
    # shellcheck disable=SC2034 # the breakages use it
    t="$out/Marovek"
    eval "$breakage"
    case "$name" in
    zip*) ;;
    *) rm "$out/Marovek.zip" && (cd "$out" && zip -qr Marovek.zip Marovek) ;;
    esac
    payloads="$header"
    [ -f "$out/Payloads.h" ] && payloads="$out/Payloads.h"
    report=$(QEV_PAYLOADS="$payloads" "$root/scripts/check-dist.sh" "$out" 2>&1)
    status=$?
    if [ "$status" -eq 0 ]; then
        echo "FAIL: $name: the check passed"
        failures=$((failures + 1))
    elif ! grep -qF -- "$expected" <<<"$report"; then
        echo "FAIL: $name: no line '$expected' in:"
        echo "$report"
        failures=$((failures + 1))
    else
        echo "caught: $name"
    fi
done
rm -rf "$scratch"
echo "${#cases[@]} faults, $failures not caught"
[ "$failures" -eq 0 ]
