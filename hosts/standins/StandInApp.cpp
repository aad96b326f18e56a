// A stand-in application for the searches over the desktop. It stays
// running at whatever path it was copied to until told to stop, owning the
// windows named on its command line, then records what was posted to them:
//   StandInApp.exe --qev-serve NAME RECORD [WINDOW SPEC | signal]...
// "signal" sends WM_USER+28 to the window of class "QEVMARK" from this
// process once the windows exist, and records "signal=<result>".
// It signals the event "NAME.ready" once its windows exist and stops when
// "NAME.stop" is set (or after two minutes, so it never outlives a test).
// RECORD receives "stopped" and then one line per posted message, written
// beside and moved into place whole.
#include "LaunchRecord.h"
#include "StandInProcess.h"
#include "WindowOwner.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// The result of the signal as hexadecimal, "none" without a window,
// "late" when it did not return within five seconds.
std::string sendSignal() {
    HWND window = FindWindowA("QEVMARK", nullptr);
    if (!window)
        return "none";
    DWORD_PTR result = 0;
    if (!SendMessageTimeoutA(window, WM_USER + 28, 0, 0, SMTO_ABORTIFHUNG, 5000, &result))
        return "late";
    char text[32];
    snprintf(text, sizeof text, "0x%llX", static_cast<unsigned long long>(result));
    return text;
}

} // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    if (__argc < 4 || std::string(__argv[1]) != kStandInServeMarker)
        return 2;
    const std::string name = __argv[2];
    const std::string recordPath = __argv[3];
    std::vector<std::string> specTexts;
    bool signal = false;
    for (int i = 4; i < __argc; ++i) {
        if (std::string(__argv[i]) == "signal")
            signal = true;
        else
            specTexts.push_back(__argv[i]);
    }
    std::vector<WindowSpec> specs;
    if (!parseWindowSpecs(specTexts, specs))
        return 2;
    HANDLE stop = CreateEventA(nullptr, TRUE, FALSE, (name + ".stop").c_str());
    HANDLE ready = CreateEventA(nullptr, TRUE, FALSE, (name + ".ready").c_str());
    WindowOwner owner;
    if (!stop || !ready || !owner.start(specs))
        return 3;
    std::string record = "stopped\n";
    if (signal)
        record += "signal=" + sendSignal() + "\n";
    SetEvent(ready);
    WaitForSingleObject(stop, 120000);
    owner.stop();
    for (const PostedMessage& message : owner.messages())
        record += postedMessageLine(message) + "\n";
    return writeFileWhole(recordPath, record) ? 0 : 4;
}
