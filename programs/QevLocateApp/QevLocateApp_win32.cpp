// Finds where a target application is installed: every executable of the
// given name in both Program Files folders and three levels below them goes
// into the application's path list "Qev_AppPathList.txt", and the first
// regular file among them becomes its "PATH". Shows nothing; exits with -1
// for a malformed command line, else 0.
#include "AtomicFile.h"
#include "DiskServer.h"
#include "LocateCommandLine.h"
#include "SharedFolders.h"

#include <windows.h>

namespace {

constexpr int kSearchDepth = 3;

// Every match, the 64-bit folder's first; a folder is searched once even
// when both variables name it.
bool findAppInProgramFiles(TextList& results, const TextString& name) {
    results.clear();
    TextString native;
    TextString x86;
    MVDiskServer::getProgramFilesFolder(native);
    MVDiskServer::getProgramFilesX86Folder(x86, true);
    bool found = false;
    if (!native.isEmpty())
        found = MVDiskServer::findFiles(results, name, native, kSearchDepth, 0);
    if (!x86.isEmpty())
        found = MVDiskServer::findFiles(results, name, x86, kSearchDepth, 0) || found;
    return found;
}

// The path list replaces the old one whole: one line per match, each ended
// by LF alone, or a single LF when nothing was found.
void writePathList(const TextString& id, const TextList& results) {
    AtomicFileWriter list(appFile(id, "Qev_AppPathList.txt"));
    if (!list.isOpen())
        return;
    for (const TextString& result : results)
        list.write(result.text(), static_cast<size_t>(result.length())) && list.write("\n", 1);
    if (results.empty())
        list.write("\n", 1);
    list.commit();
}

int locate() {
    LocateRequest request;
    if (!parseLocateCommandLine(commandLineArguments(GetCommandLineA()), request))
        return -1;
    TextList results;
    findAppInProgramFiles(results, request.fileName);
    // A folder whose name matches stays listed, but "PATH" names a file.
    TextString first("");
    for (const TextString& result : results)
        if (MVDiskServer::fileExists(result)) {
            first = result;
            break;
        }
    // "PATH" first: whoever waits for the list then finds it current.
    writeAppPath(request.id, first);
    writePathList(request.id, results);
    return 0;
}

} // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    try {
        return locate();
    } catch (...) {
        return -1;
    }
}
