#include "SmallFiles.h"

#include <windows.h>
#include <shellapi.h>

#include <cstring>
#include <string>

namespace {

bool launch(const char* verb, const TextString& path, const TextString& parameters) {
    int showMode;
    if (path.endsWith(".bat", true))
        showMode = SW_HIDE;
    else if (path.endsWith(".exe", false))
        showMode = SW_SHOWNORMAL;
    else
        return false;

    const int split = path.findLastOf("/\\");
    const TextString folder = split < 0 ? TextString() : path.substring(0, split);
    // The program is passed whole as the file to run: never through a
    // command line that would split it at blanks, and never as a bare name
    // that the shell would go on to look for along the search path when the
    // folder lacks it. The folder is the working folder. No error box: these
    // routines never show a message, they report.
    SHELLEXECUTEINFOA request = {};
    request.cbSize = sizeof request;
    request.fMask = SEE_MASK_FLAG_NO_UI | SEE_MASK_NOASYNC;
    request.lpVerb = verb;
    request.lpFile = path.text();
    request.lpParameters = parameters.text();
    request.lpDirectory = folder.isEmpty() ? nullptr : folder.text();
    request.nShow = showMode;
    return ShellExecuteExA(&request) != FALSE;
}

} // namespace

bool launchFile(const TextString& path, const TextString& parameters) {
    return launch("open", path, parameters);
}

bool launchFileAsAdmin(const TextString& path, const TextString& parameters) {
    return launch("runas", path, parameters);
}

bool deleteFile(const TextString& path) {
    if (path.isEmpty())
        return false;
    return DeleteFileA(path.text()) != 0;
}

bool deleteFiles(const TextString& pattern, bool recursive, bool allowUndo) {
    if (pattern.isEmpty())
        return false;
    // A list of one entry ended by two NUL bytes.
    std::string from(pattern.text(), static_cast<size_t>(pattern.length()));
    from.append(2, '\0');

    SHFILEOPSTRUCTA operation = {};
    operation.wFunc = FO_DELETE;
    operation.pFrom = from.c_str();
    operation.fFlags = FOF_SILENT | FOF_NOCONFIRMATION | FOF_NOCONFIRMMKDIR | FOF_NOERRORUI;
    if (!recursive)
        operation.fFlags |= FOF_NORECURSION;
    if (allowUndo)
        operation.fFlags |= FOF_ALLOWUNDO;
    return SHFileOperationA(&operation) == 0;
}

void sleepMs(int milliseconds) { Sleep(static_cast<DWORD>(milliseconds < 0 ? 0 : milliseconds)); }
