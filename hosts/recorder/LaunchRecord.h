// What the stand-ins share: how the running program was started, as they
// record it, and writing a record so that a test polling for it never reads
// half of it. launchRecord() gives:
//   cmdline=<the whole command line>
//   cwd=<the working folder>
//   show=<the show mode it was given, -1 when none>
#pragma once

#include <windows.h>

#include <string>

inline std::string launchRecord() {
    char cwd[MAX_PATH] = "";
    GetCurrentDirectoryA(MAX_PATH, cwd);
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    GetStartupInfoA(&startup);
    const int show = (startup.dwFlags & STARTF_USESHOWWINDOW) ? startup.wShowWindow : -1;
    return std::string("cmdline=") + GetCommandLineA() + "\n" + "cwd=" + cwd + "\n" +
           "show=" + std::to_string(show) + "\n";
}

// The running program's own path.
inline std::string ownExePath() {
    char self[MAX_PATH];
    const DWORD n = GetModuleFileNameA(nullptr, self, MAX_PATH);
    return std::string(self, n);
}

// Writes bytes beside path and moves them into place whole.
inline bool writeFileWhole(const std::string& path, const std::string& bytes) {
    const std::string temporary = path + ".tmp";
    HANDLE file = CreateFileA(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    DWORD written = 0;
    const BOOL ok =
        WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(file);
    return ok && written == bytes.size() &&
           MoveFileExA(temporary.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING);
}
