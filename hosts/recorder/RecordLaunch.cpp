// Stand-in program for the program-start tests. Whatever name it is copied
// to, it records how it was started into "<its own path>.record.txt":
//   cmdline=<the whole command line>
//   cwd=<the working folder>
//   show=<the show mode it was given, -1 when none>
// The record is written beside and moved into place whole, so a test that
// polls for it never reads half of it.
#include "LaunchRecord.h"

#include <windows.h>

#include <string>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    char self[MAX_PATH];
    const DWORD n = GetModuleFileNameA(nullptr, self, MAX_PATH);
    const std::string record = launchRecord();
    const std::string target = std::string(self, n) + ".record.txt";
    const std::string temporary = target + ".tmp";
    HANDLE file = CreateFileA(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return 2;
    DWORD written = 0;
    const BOOL ok =
        WriteFile(file, record.data(), static_cast<DWORD>(record.size()), &written, nullptr);
    CloseHandle(file);
    if (!ok || written != record.size())
        return 2;
    return MoveFileExA(temporary.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING) ? 0 : 2;
}
