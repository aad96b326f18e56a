#!/bin/bash
# Checks every deliverable of a Windows build:
#   - the PE machine type of its bitness (x86: PE32 for i386, x64: PE32+);
#   - a DLL exports exactly the names of its .def file, undecorated;
#   - no import of a MinGW run-time DLL (libstdc++, libgcc_s, libwinpthread);
#   - no import of a run-time call that tells a file's size or position in
#     32 bits (a mesh over 2 GB would read as missing or empty).
#   check-deliverables.sh LIST x86|x64
set -uo pipefail
list=$1
bits=$2
case "$bits" in
x86) objdump=i686-w64-mingw32-objdump; format="pei-i386" ;;
x64) objdump=x86_64-w64-mingw32-objdump; format="pei-x86-64" ;;
*) echo "unknown bitness $bits" >&2; exit 2 ;;
esac

failures=0
checked=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

while IFS=$'\t' read -r file def; do
    [ -n "$file" ] || continue
    checked=$((checked + 1))
    name=$(basename "$file")
    [ -f "$file" ] || { fail "$name was not built"; continue; }
    "$objdump" -f "$file" | grep -q "file format $format" || fail "$name is not $format"
    headers=$("$objdump" -p "$file")
    if echo "$headers" | grep -iE 'DLL Name: *(libstdc\+\+|libgcc_s|libwinpthread)'; then
        fail "$name imports a MinGW run-time DLL"
    fi
    narrow=$(echo "$headers" |
             grep -E '^\s+[0-9a-f]+\s+[0-9]+\s+(ftell|_stat|_stat32|_fstat|_fstat32|_wstat|_wstat32|_filelength|GetFileSize)$' |
             awk '{print $NF}' | sort -u | tr '\n' ' ')
    [ -z "$narrow" ] || fail "$name imports 32-bit size calls: $narrow"
    if [ "$def" != "-" ]; then
        expected=$(sed -n '/^EXPORTS/,$p' "$def" | tail -n +2 | awk '{print $1}' | grep -v '^$' | sort)
        actual=$(echo "$headers" | sed -n '/\[Ordinal\/Name Pointer\] Table/,/^$/p' |
                 grep -E '^\s*\[ *[0-9]+\]' | awk '{print $NF}' | sort)
        if [ "$expected" != "$actual" ]; then
            fail "$name exports differ from $(basename "$def")"
            diff <(echo "$expected") <(echo "$actual")
        fi
    fi
    echo "ok: $name ($format)"
done <"$list"

[ "$checked" -gt 0 ] || fail "no deliverables listed"
echo "$checked deliverables checked, $failures problems"
[ "$failures" -eq 0 ]
