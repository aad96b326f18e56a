/*
 * Reads windows and threads from outside their owners. EnumWindows passes each top-level window to
 * a callback that keeps the ones owned by a given process, together with their class names, and
 * the signal-window search filters that list by class. Threads are counted from a Toolhelp
 * snapshot. Messages are sent with a five-second bound that also gives up on a hung receiver.
 */
#include "SignalSupport.h"

#include <tlhelp32.h>

namespace {

struct WindowSearch {
    DWORD processId;
    std::vector<SeenWindow> found;
};

// Returns TRUE every time, so enumeration goes on over all windows; a window whose class name
// cannot be read is left out.
BOOL CALLBACK collectWindow(HWND window, LPARAM param) {
    WindowSearch& search = *reinterpret_cast<WindowSearch*>(param);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    char name[256] = "";
    if (owner == search.processId && GetClassNameA(window, name, sizeof name))
        search.found.push_back({window, name});
    return TRUE;
}

} // namespace

std::vector<SeenWindow> windowsOfProcess(DWORD processId) {
    WindowSearch search{processId, {}};
    EnumWindows(collectWindow, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

std::vector<HWND> signalWindowsOfThisProcess() {
    std::vector<HWND> found;
    for (const SeenWindow& seen : windowsOfProcess(GetCurrentProcessId()))
        if (seen.className == "QEVMARK")
            found.push_back(seen.window);
    return found;
}

int threadsOfThisProcess() {
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    if (snapshot == INVALID_HANDLE_VALUE)
        return -1;
    int count = 0;
    THREADENTRY32 entry = {};
    entry.dwSize = sizeof entry;
    for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry))
        if (entry.th32OwnerProcessID == GetCurrentProcessId())
            ++count;
    CloseHandle(snapshot);
    return count;
}

bool sendBounded(HWND window, UINT message, DWORD_PTR& result) {
    return SendMessageTimeoutA(window, message, 0, 0, SMTO_ABORTIFHUNG, 5000, &result) != 0;
}
