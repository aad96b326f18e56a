#!/bin/bash
# Makes or ends the throwaway Wine prefix of one test run.
#   wine-prefix.sh setup PREFIX    fresh prefix, no display needed, one
#                                  persistent wineserver for the whole run,
#                                  profile folders sandboxed inside it
#   wine-prefix.sh cleanup PREFIX  ends exactly that prefix's wineserver
set -euo pipefail
action=$1
prefix=$2
export WINEPREFIX="$prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="

# A fresh prefix links the profile folders (Documents, Desktop, ...) to the
# machine's real home folder; whatever a test or demo writes or removes there
# would reach the developer's own files. Every link under drive_c/users that
# leads out of the prefix becomes an empty real folder.
sandbox_profiles() {
    local users="$prefix/drive_c/users" real link target
    real=$(cd "$prefix" && pwd -P)
    while IFS= read -r -d '' link; do
        target=$(readlink -f -- "$link" || true)
        case "$target" in
        "$real"/*) ;;
        *)
            rm -f -- "$link"
            mkdir -p -- "$link"
            ;;
        esac
    done < <(find "$users" -type l -print0)
}

# Fails when any link under drive_c/users leads out of the prefix: Wine can
# make such links again after the first boot, and a run must never go on
# (or end green) with a profile folder that is the developer's own.
check_profiles() {
    local users="$prefix/drive_c/users" real link target bad=0
    real=$(cd "$prefix" && pwd -P)
    while IFS= read -r -d '' link; do
        target=$(readlink -f -- "$link" || true)
        case "$target" in
        "$real"/*) ;;
        *)
            echo "wine-prefix.sh: $link leads out of the prefix (to $target)" >&2
            bad=1
            ;;
        esac
    done < <(find "$users" -type l -print0)
    return $bad
}

case "$action" in
setup)
    if [ -d "$prefix" ]; then
        wineserver -k 2>/dev/null || true
        rm -rf "$prefix"
    fi
    mkdir -p "$prefix"
    # Persistent, so each test process starts in well under a second.
    wineserver -p </dev/null >/dev/null 2>&1
    wineboot -i </dev/null >/dev/null 2>&1
    sandbox_profiles
    # The null graphics driver: hidden windows, classes, FindWindow and
    # message loops work without a display.
    /usr/lib/wine/wine64 reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f </dev/null >/dev/null 2>&1
    # No crash box: a process that crashes ends at once (Wine names the
    # fault on stderr), and no test waiting for a box ever meets Wine's.
    /usr/lib/wine/wine64 reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f </dev/null >/dev/null 2>&1
    # The desktop process of the first boot chose its driver before the key
    # existed: end that server (which saves the registry) and start afresh.
    wineserver -k
    wineserver -w
    grep -q '"Graphics"="null"' "$prefix/user.reg"
    grep -q '"ShowCrashDialog"=dword:00000000' "$prefix/user.reg"
    wineserver -p </dev/null >/dev/null 2>&1
    # Bring up the desktop and services once, before tests start processes
    # side by side (concurrent first starts can leave a process hanging at exit).
    /usr/lib/wine/wine64 cmd /c ver </dev/null >/dev/null 2>&1
    test -d "$prefix/drive_c/users/Public"
    # The restarts above may have let Wine link profile folders again.
    sandbox_profiles
    check_profiles
    ;;
cleanup)
    wineserver -k 2>/dev/null || true
    wineserver -w 2>/dev/null || true
    # Nothing in the run may have linked a profile folder out of the prefix.
    [ ! -d "$prefix/drive_c/users" ] || check_profiles
    ;;
*)
    echo "usage: $0 setup|cleanup PREFIX" >&2
    exit 2
    ;;
esac
