// MINIMAL STAND-INS for shared disk routines (see ActionSteps.h).
#include "ActionSteps.h"

#include <windows.h>

TextString currentFolder() {
    char path[512];
    // GetCurrentDirectoryA returns 0 on failure, or the size it needs when the 512-byte buffer is
    // too small; both give the empty text.
    const DWORD length = GetCurrentDirectoryA(sizeof path, path);
    if (length == 0 || length >= sizeof path)
        return TextString("");
    return TextString(path);
}

bool setCurrentFolder(const TextString& path) {
    return !path.isEmpty() && SetCurrentDirectoryA(path.text()) != 0;
}

std::vector<TextString> folderEntries(const TextString& folder, const TextString& pattern) {
    std::vector<TextString> entries;
    WIN32_FIND_DATAA found;
    // The folder and the pattern are joined with a backslash, and so is each found name, so "."
    // and ".." come back as paths too when the pattern matches them.
    HANDLE search = FindFirstFileA((folder + "\\" + pattern).text(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return entries;
    do
        entries.push_back(folder + "\\" + found.cFileName);
    while (FindNextFileA(search, &found));
    FindClose(search);
    return entries;
}
