/*
 * Wraps the shell and window calls that the launchers share. A start goes through ShellExecuteExA
 * and waits until the start is under way. A program path is split at its last separator. The
 * window search hands a stack WindowSearch to EnumDesktopWindows through the LPARAM, and the
 * callback fills in the first matching top-level window and stops the enumeration there.
 */
#include "AppLauncher.h"

#include <shellapi.h>

#include <cstring>

void openWithShell(const TextString& file, const TextString& parameters, const TextString& folder) {
    SHELLEXECUTEINFOA request = {};
    request.cbSize = sizeof request;
    // The program exits right after: the start must be under way by then.
    request.fMask = SEE_MASK_FLAG_NO_UI | SEE_MASK_NOASYNC;
    request.lpVerb = "open";
    request.lpFile = file.text();
    request.lpParameters = parameters.text();
    // A null lpDirectory tells the shell to keep the caller's current folder.
    request.lpDirectory = folder.isEmpty() ? nullptr : folder.text();
    request.nShow = SW_SHOWNORMAL;
    ShellExecuteExA(&request);
}

TextString folderOfProgram(const TextString& path) {
    const int split = path.findLastOf("/\\");
    // "C:\Apps\tool.exe" gives "C:\Apps"; "tool.exe" has no separator, so split is -1 and the
    // result is empty.
    return split < 0 ? TextString() : path.substring(0, split);
}

int reportMissingPath(const char* text, const char* caption) {
    MessageBoxA(nullptr, text, caption, MB_OK);
    return 1;
}

bool isTopLevelOfProcess(HWND window, const WindowSearch& search) {
    // GetParent also returns the owner of an owned top-level window, so owned popups are rejected
    // along with child windows.
    if (GetParent(window))
        return false;
    if (search.processId == 0)
        return true;
    DWORD processId = 0;
    GetWindowThreadProcessId(window, &processId);
    return processId == search.processId;
}

BOOL takeWindowOfClass(HWND window, LPARAM param, const char* className) {
    // param must point to a live WindowSearch, which findTopLevelWindow supplies.
    WindowSearch& search = *reinterpret_cast<WindowSearch*>(param);
    if (!isTopLevelOfProcess(window, search))
        return TRUE;
    char name[256] = "";
    GetClassNameA(window, name, sizeof name);
    if (strcmp(name, className) != 0)
        return TRUE;
    search.found = window;
    // Returning FALSE ends the enumeration, so found keeps the first match.
    return FALSE;
}

HWND findTopLevelWindow(WNDENUMPROC callback, uint32_t processId) {
    WindowSearch search;
    search.processId = processId;
    // The enumeration is synchronous, so the stack search outlives every callback; found stays
    // null when no window matches.
    EnumDesktopWindows(nullptr, callback, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

void bringToFront(HWND window) {
    if (!window)
        return;
    SetWindowPos(window, HWND_TOP, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_ASYNCWINDOWPOS);
    SetForegroundWindow(window);
}
