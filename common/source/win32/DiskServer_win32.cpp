/*
 * Wraps Windows and C run-time file-system calls behind MVDiskServer and a few free helpers; each
 * reports success as a bool and keeps no state between calls. Every MVDiskServer method that takes
 * a path, except findFiles, returns false on an empty one before any system call. findFiles lists
 * its folder twice through listEntries: once with the pattern to collect matches, and once with
 * "*" to collect subfolders, which it then searches recursively.
 */
#include "DiskServer.h"

#include <windows.h>

#include <direct.h>

#include <cstdio>
#include <new>
#include <vector>

// Any match from FindFirstFileA counts, so a wildcard path reports whether anything matches it,
// and a folder counts as well as a file.
bool MVDiskServer::entryExists(const TextString& path) {
    if (path.isEmpty())
        return false;
    WIN32_FIND_DATAA data;
    HANDLE search = FindFirstFileA(path.text(), &data);
    if (search == INVALID_HANDLE_VALUE)
        return false;
    FindClose(search);
    return true;
}

bool MVDiskServer::removeDirectory(const TextString& path) {
    return !path.isEmpty() && RemoveDirectoryA(path.text()) != 0;
}

bool MVDiskServer::renameFile(const TextString& from, const TextString& to) {
    // The run-time's rename never replaces an existing target.
    return !from.isEmpty() && !to.isEmpty() && rename(from.text(), to.text()) == 0;
}

bool MVDiskServer::createDirectory(const TextString& path) {
    return !path.isEmpty() && _mkdir(path.text()) == 0;
}

bool MVDiskServer::getCurrentDirectory(TextString& out) {
    char folder[kCurrentFolderBufferSize];
    const DWORD n = GetCurrentDirectoryA(sizeof folder, folder);
    // n counts the NUL when the folder did not fit.
    if (n == 0 || n >= sizeof folder) {
        out = "";
        return false;
    }
    out = folder;
    return true;
}

bool MVDiskServer::setCurrentDirectory(const TextString& path) {
    return !path.isEmpty() && SetCurrentDirectoryA(path.text()) != 0;
}

bool readEnvironmentVariable(int& size, char (&buffer)[kEnvironmentBufferSize], const char* name) {
    // A value "abc" gives n 3 and size 4, counting its NUL; a result of 0 is reported as missing,
    // with an empty buffer.
    const DWORD n = GetEnvironmentVariableA(name, buffer, kEnvironmentBufferSize);
    // A value that did not fit gives the size it would need, NUL included.
    if (n == 0 || n >= static_cast<DWORD>(kEnvironmentBufferSize)) {
        buffer[0] = '\0';
        size = 0;
        return false;
    }
    size = static_cast<int>(n) + 1;
    return true;
}

bool MVDiskServer::getExeInfo(const TextString& path, bool& is64, int& major, int& minor) {
    if (path.isEmpty())
        return false;
    DWORD ignored = 0;
    // A file without a version resource gives 0 here and fails before its binary type is asked.
    const DWORD size = GetFileVersionInfoSizeA(path.text(), &ignored);
    if (size == 0)
        return false;
    DWORD type = 0;
    if (!GetBinaryTypeA(path.text(), &type))
        return false;
    // is64 is written before the version block is read, so it can already be set when the call
    // later returns false.
    is64 = type == SCS_64BIT_BINARY;

    std::vector<char> block;
    try {
        block.assign(size, 0);
    } catch (const std::bad_alloc&) {
        return false;
    }
    if (!GetFileVersionInfoA(path.text(), 0, size, block.data()))
        return false;
    void* found = nullptr;
    UINT length = 0;
    // The root query "\\" yields the fixed-size version record; a result shorter than that record
    // is refused before it is read.
    if (!VerQueryValueA(block.data(), "\\", &found, &length) || !found ||
        length < sizeof(VS_FIXEDFILEINFO))
        return false;
    const VS_FIXEDFILEINFO* info = static_cast<const VS_FIXEDFILEINFO*>(found);
    // These are the product version, not the file version: dwProductVersionMS 0x00050002 gives
    // major 5 and minor 2.
    major = HIWORD(info->dwProductVersionMS);
    minor = LOWORD(info->dwProductVersionMS);
    return true;
}

namespace {

// Calls visit(data) for every entry the listing of the search path gives,
// in the listing's own order.
template <typename Visit> void listEntries(const TextString& searchPath, Visit visit) {
    WIN32_FIND_DATAA data;
    HANDLE search = FindFirstFileA(searchPath.text(), &data);
    if (search == INVALID_HANDLE_VALUE)
        return;
    do
        visit(data);
    while (FindNextFileA(search, &data));
    FindClose(search);
}

// True only for "." and ".."; a name like ".git" is a real folder.
bool isDotEntry(const char* name) {
    return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

} // namespace

bool MVDiskServer::findFiles(TextList& results, const TextString& pattern, const TextString& folder,
                             int depth, int stopAtFirst) {
    const TextString prefix = folder + "\\";
    bool found = false;
    // Every entry the pattern lists is added, folders included, as the folder, a backslash and the
    // entry's name.
    listEntries(prefix + pattern, [&](const WIN32_FIND_DATAA& entry) {
        results.emplace_back(prefix + entry.cFileName);
        found = true;
    });
    if (found && stopAtFirst > 0)
        return true;
    // depth counts the levels still to descend, so 0 searches only this folder.
    if (depth <= 0)
        return found;

    TextList subFolders;
    subFolders.reserve(1024);
    listEntries(prefix + "*", [&](const WIN32_FIND_DATAA& entry) {
        if ((entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && !isDotEntry(entry.cFileName))
            subFolders.emplace_back(entry.cFileName);
    });
    // Zero or less means "gather everything" at every level below as well.
    const int nextStop = stopAtFirst > 0 ? stopAtFirst - 1 : 0;
    // With stopAtFirst 2, subfolders search with 1 and their own subfolders with 0, which gathers
    // everything; this level returns at the first subfolder that reports a match.
    for (const TextString& name : subFolders) {
        if (findFiles(results, pattern, prefix + name, depth - 1, nextStop)) {
            found = true;
            if (stopAtFirst > 0)
                return true;
        }
    }
    return found;
}
