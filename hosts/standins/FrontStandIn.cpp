// A stand-in for an application that the senders start and bring to the
// front (Ardune, Cinema 4D, Maya, Photoshop). Copied to the application's
// name, it runs in one of two ways, told apart by its first argument:
//  - started by the program under test (any arguments): it records
//    how it was started into "<its own path>.record.txt" and exits without
//    opening a window, so a fresh start never offers a window to raise:
//      cmdline=<the whole command line>
//      args=<the command line after the program>
//      cwd=<the working folder>
//      show=<the show mode it was given, -1 when none>
//  - started by a test through StandInProcess (--qev-serve NAME RECORD
//    SPEC...): it owns the windows of the specs ("top:Ardune", "owned:C4DR1",
//    "child:Receiver;parent=0", see WindowOwner.h) until "NAME.stop" is set
//    (two minutes at most), then writes RECORD: "stopped", one
//    "front=<spec index>" line for every time one of its windows was
//    activated, then one "posted: <message>" line per message posted to its
//    windows and one "sent: <message>" line per message another process sent
//    them (postedMessageLine).
// Records are written beside and moved into place whole.
#include "LaunchRecord.h"
#include "StandInProcess.h"
#include "WindowOwner.h"

#include <windows.h>

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

namespace {

const char* const kOriginalProc = "QevFrontStandIn.proc";

std::mutex frontsMutex;
std::vector<LONG_PTR> fronts;
// Off once the stop is under way: destroying windows moves activation.
std::atomic<bool> recordingFronts{false};

// The command line without its first token, split as the run-time splits it.
std::string argumentsOf(const char* line) {
    const char* p = line;
    if (*p == '"') {
        for (++p; *p && *p != '"'; ++p) {
        }
        if (*p)
            ++p;
    } else {
        while (*p && *p != ' ' && *p != '\t')
            ++p;
    }
    while (*p == ' ' || *p == '\t')
        ++p;
    return p;
}

int recordLaunch() {
    const std::string record = launchRecord() + "args=" + argumentsOf(GetCommandLineA()) + "\n";
    return writeFileWhole(ownExePath() + ".record.txt", record) ? 0 : 2;
}

LRESULT CALLBACK recordFront(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_ACTIVATE && LOWORD(wParam) != WA_INACTIVE && recordingFronts) {
        std::lock_guard<std::mutex> lock(frontsMutex);
        fronts.push_back(GetWindowLongPtrA(window, GWLP_USERDATA));
    }
    const auto original = reinterpret_cast<WNDPROC>(GetPropA(window, kOriginalProc));
    return CallWindowProcA(original, window, message, wParam, lParam);
}

void watchActivation(HWND window, size_t index) {
    SetWindowLongPtrA(window, GWLP_USERDATA, static_cast<LONG_PTR>(index));
    SetPropA(window, kOriginalProc,
             reinterpret_cast<HANDLE>(GetWindowLongPtrA(window, GWLP_WNDPROC)));
    SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(recordFront));
}

int serveWindows(const std::string& name, const std::string& recordPath) {
    std::vector<WindowSpec> specs;
    if (!parseWindowSpecs(std::vector<std::string>(__argv + 4, __argv + __argc), specs))
        return 2;
    HANDLE stop = CreateEventA(nullptr, TRUE, FALSE, (name + ".stop").c_str());
    HANDLE ready = CreateEventA(nullptr, TRUE, FALSE, (name + ".ready").c_str());
    WindowOwner owner;
    if (!stop || !ready || !owner.start(specs))
        return 3;
    for (size_t i = 0; i < specs.size(); ++i)
        watchActivation(static_cast<HWND>(owner.window(i)), i);
    recordingFronts = true;
    SetEvent(ready);
    WaitForSingleObject(stop, 120000);
    recordingFronts = false;
    owner.stop();
    std::string record = "stopped\n";
    std::lock_guard<std::mutex> lock(frontsMutex);
    for (LONG_PTR index : fronts)
        record += "front=" + std::to_string(index) + "\n";
    for (const PostedMessage& message : owner.messages())
        record += "posted: " + postedMessageLine(message) + "\n";
    for (const PostedMessage& message : owner.sentMessages())
        record += "sent: " + postedMessageLine(message) + "\n";
    return writeFileWhole(recordPath, record) ? 0 : 4;
}

} // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    if (__argc < 4 || std::string(__argv[1]) != kStandInServeMarker)
        return recordLaunch();
    return serveWindows(__argv[2], __argv[3]);
}
