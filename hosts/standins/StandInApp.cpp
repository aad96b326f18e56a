// A stand-in application for the searches over the desktop. It stays
// running at whatever path it was copied to until told to stop, owning the
// windows named on its command line, then records what was posted to them:
//   StandInApp.exe NAME RECORD [top:CLASS | child:CLASS | owned:CLASS]...
// It signals the event "NAME.ready" once its windows exist and stops when
// "NAME.stop" is set (or after two minutes, so it never outlives a test).
// RECORD receives "stopped" and then one line per posted message, written
// beside and moved into place whole.
#include "WindowOwner.h"

#include <windows.h>

#include <cstdlib>
#include <string>

namespace {

bool writeRecord(const std::string& path, const std::string& text) {
    const std::string temporary = path + ".tmp";
    HANDLE file = CreateFileA(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    DWORD written = 0;
    const BOOL ok =
        WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    CloseHandle(file);
    return ok && written == text.size() &&
           MoveFileExA(temporary.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING);
}

} // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    if (__argc < 3)
        return 2;
    const std::string name = __argv[1];
    const std::string recordPath = __argv[2];
    std::vector<WindowSpec> specs;
    for (int i = 3; i < __argc; ++i) {
        WindowSpec spec;
        if (!parseWindowSpec(__argv[i], spec))
            return 2;
        specs.push_back(spec);
    }
    HANDLE stop = CreateEventA(nullptr, TRUE, FALSE, (name + ".stop").c_str());
    HANDLE ready = CreateEventA(nullptr, TRUE, FALSE, (name + ".ready").c_str());
    WindowOwner owner;
    if (!stop || !ready || !owner.start(specs))
        return 3;
    SetEvent(ready);
    WaitForSingleObject(stop, 120000);
    owner.stop();
    std::string record = "stopped\n";
    for (const PostedMessage& message : owner.messages())
        record += postedMessageLine(message) + "\n";
    return writeRecord(recordPath, record) ? 0 : 4;
}
