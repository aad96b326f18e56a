/*
 * Lists the entries of the apps folder with FindFirstFileA and keeps each directory other than "."
 * and ".." that holds the description file. The search stops once kMaxApps names are kept or the
 * listing ends.
 */
#include "AppFolders.h"

#include "AppRegistry.h"
#include "DiskServer.h"

#include <windows.h>

#include <cstring>

namespace {

bool isDotEntry(const char* name) {
    return strcmp(name, ".") == 0 || strcmp(name, "..") == 0;
}

} // namespace

std::vector<TextString> listAppFolders(const TextString& appsFolder) {
    std::vector<TextString> names;
    WIN32_FIND_DATAA entry;
    // A folder that cannot be searched gives an empty list.
    HANDLE search = FindFirstFileA((appsFolder + "/*").text(), &entry);
    if (search == INVALID_HANDLE_VALUE)
        return names;
    do {
        if (!(entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) || isDotEntry(entry.cFileName))
            continue;
        const TextString name(entry.cFileName);
        if (MVDiskServer::fileExists(appsFolder + "/" + name + "/" + kAppInfoFile))
            names.push_back(name);
    } while (static_cast<int>(names.size()) < kMaxApps && FindNextFileA(search, &entry));
    FindClose(search);
    return names;
}
