#include "ProcessServer.h"

#include <psapi.h>
#include <windows.h>

#include <cstring>
#include <vector>

namespace {

bool debugPrivilegeAsked = false;

// Every running process id; grows the buffer until the listing fits.
bool listProcesses(std::vector<DWORD>& ids) {
    ids.assign(1024, 0);
    for (;;) {
        const DWORD bytes = static_cast<DWORD>(ids.size() * sizeof(DWORD));
        DWORD used = 0;
        if (!EnumProcesses(ids.data(), bytes, &used))
            return false;
        // A full buffer may have cut the listing short.
        if (used < bytes) {
            ids.resize(used / sizeof(DWORD));
            return true;
        }
        ids.assign(ids.size() * 2, 0);
    }
}

// Querying the image name needs no more than this right.
HANDLE openForImageName(DWORD id) {
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, id);
    if (!process) {
        MVProcessServer::enableDebugPrivilege();
        process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, id);
    }
    return process;
}

// The image name in the device form (no drive letter), "" when unknown.
TextString imageName(DWORD id) {
    HANDLE process = openForImageName(id);
    if (!process)
        return TextString();
    char name[1024] = "";
    if (!GetProcessImageFileNameA(process, name, sizeof name))
        name[0] = '\0';
    CloseHandle(process);
    return TextString(name);
}

} // namespace

uint32_t MVProcessServer::findRunningProcessID(const TextString& path) {
    // Without its drive, a path this short would match every process.
    if (path.length() <= 2)
        return 0;
    TextString needle = path.substring(2, -1);
    needle.replaceChars("\\", '/');
    std::vector<DWORD> ids;
    if (!listProcesses(ids))
        return 0;
    for (DWORD id : ids) {
        TextString name = imageName(id);
        name.replaceChars("\\", '/');
        if (name.find(needle, true) >= 0)
            return id;
    }
    return 0;
}

void MVProcessServer::enableDebugPrivilege() {
    if (debugPrivilegeAsked)
        return;
    debugPrivilegeAsked = true;
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES, &token))
        return;
    TOKEN_PRIVILEGES privileges = {};
    if (LookupPrivilegeValueA(nullptr, "SeDebugPrivilege", &privileges.Privileges[0].Luid)) {
        privileges.PrivilegeCount = 1;
        privileges.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
        AdjustTokenPrivileges(token, FALSE, &privileges, 0, nullptr, nullptr);
    }
    CloseHandle(token);
}

BOOL CALLBACK hubWindowEnumProc(HWND window, LPARAM result) {
    if (GetParent(window))
        return TRUE;
    char className[256] = "";
    GetClassNameA(window, className, sizeof className);
    if (strcmp(className, "Ardune") != 0)
        return TRUE;
    *reinterpret_cast<HWND*>(result) = window;
    return FALSE;
}

HWND findHubWindow() {
    HWND found = nullptr;
    EnumDesktopWindows(nullptr, hubWindowEnumProc, reinterpret_cast<LPARAM>(&found));
    return found;
}
