#include "WinTestSupport.h"

#include "TestFiles.h"

#include <windows.h>

#include <filesystem>

namespace fs = std::filesystem;

std::string binFolder() {
    char path[MAX_PATH];
    const DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string folder(path, n);
    return folder.substr(0, folder.find_last_of("\\/") + 1);
}

bool waitForFile(const std::string& path, int timeoutMs) {
    for (int waited = 0; waited <= timeoutMs; waited += 20) {
        HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE) {
            CloseHandle(file);
            return true;
        }
        Sleep(20);
    }
    return false;
}

int runProcess(const std::string& commandLine, int timeoutMs) {
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    std::string line = commandLine;
    if (!CreateProcessA(nullptr, &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &process))
        return -1;
    int result = -1;
    if (WaitForSingleObject(process.hProcess, static_cast<DWORD>(timeoutMs)) == WAIT_OBJECT_0) {
        DWORD code = 0;
        GetExitCodeProcess(process.hProcess, &code);
        result = static_cast<int>(code);
    } else {
        TerminateProcess(process.hProcess, 1);
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return result;
}

void makeFolders(const std::string& path) {
    std::error_code ignored;
    fs::create_directories(path, ignored);
}

void removeTree(const std::string& path) {
    std::error_code ignored;
    fs::remove_all(path, ignored);
}

bool installProgram(const std::string& builtName, const std::string& targetPath) {
    const fs::path target(targetPath);
    makeFolders(target.parent_path().string());
    return CopyFileA((binFolder() + builtName).c_str(), targetPath.c_str(), FALSE) != 0;
}

namespace {

struct DialogSearch {
    HWND found = nullptr;
};

BOOL CALLBACK findDialog(HWND window, LPARAM param) {
    char className[64] = "";
    GetClassNameA(window, className, sizeof className);
    // A box is shown only once its title and message are set.
    if (strcmp(className, "#32770") == 0 && IsWindowVisible(window)) {
        reinterpret_cast<DialogSearch*>(param)->found = window;
        return FALSE;
    }
    return TRUE;
}

std::string windowText(HWND window) {
    char text[4096] = "";
    GetWindowTextA(window, text, sizeof text);
    return text;
}

} // namespace

SeenDialog dismissDialog(int timeoutMs) {
    SeenDialog seen;
    for (int waited = 0; waited <= timeoutMs; waited += 20) {
        DialogSearch search;
        EnumWindows(findDialog, reinterpret_cast<LPARAM>(&search));
        if (search.found) {
            seen.found = true;
            seen.title = windowText(search.found);
            // A message box shows its message in the static control 0xFFFF.
            if (HWND message = GetDlgItem(search.found, 0xFFFF))
                seen.text = windowText(message);
            PostMessageA(search.found, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
            return seen;
        }
        Sleep(20);
    }
    return seen;
}

std::string recordValue(const std::string& record, const std::string& key) {
    const std::string prefix = key + "=";
    size_t start = 0;
    while (start < record.size()) {
        size_t end = record.find('\n', start);
        if (end == std::string::npos)
            end = record.size();
        if (record.compare(start, prefix.size(), prefix) == 0)
            return record.substr(start + prefix.size(), end - start - prefix.size());
        start = end + 1;
    }
    return "";
}

std::vector<std::string> listedFolders(const std::string& folder) {
    std::vector<std::string> names;
    WIN32_FIND_DATAA data;
    HANDLE search = FindFirstFileA((folder + "\\*").c_str(), &data);
    if (search == INVALID_HANDLE_VALUE)
        return names;
    do {
        const std::string name = data.cFileName;
        if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && name != "." && name != "..")
            names.push_back(name);
    } while (FindNextFileA(search, &data));
    FindClose(search);
    return names;
}
