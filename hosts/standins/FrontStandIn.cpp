// A stand-in for an application that the senders start and bring to the
// front (Ardune, Cinema 4D, Maya, Photoshop). Copied to the application's
// name, it runs in one of two ways, told apart by its first argument:
//  - started by the program under test (any arguments): it adds a record
//    of how it was started to "<its own path>.record.txt" and exits without
//    opening a window, so a fresh start never offers a window to raise:
//      cmdline=<the whole command line>
//      args=<the command line after the program>
//      cwd=<the working folder>
//      show=<the show mode it was given, -1 when none>
//    Every start adds its record after those already there (a program that
//    starts the application twice leaves two, in the order they were
//    written), so a late first start never hides the second. The environment
//    variable QEV_STANDIN_RECORD_DELAY_MS delays the write, for the test that
//    makes two starts finish in the wrong order.
//  - started by a test through StandInProcess (--qev-serve NAME RECORD
//    SPEC...): it owns the windows of the specs ("top:Ardune", "owned:C4DR1",
//    "child:Receiver;parent=0", see WindowOwner.h) until "NAME.stop" is set
//    (two minutes at most), then writes RECORD: "stopped", one
//    "front=<spec index>" line for every time one of its windows was
//    activated, then one "posted: <message>" line per message posted to its
//    windows and one "sent: <message>" line per message another process sent
//    them (postedMessageLine).
// Records are written beside and moved into place whole, so a reader never
// sees part of one.
#include "LaunchRecord.h"
#include "StandInProcess.h"
#include "WindowOwner.h"

#include <windows.h>

#include <atomic>
#include <cstdlib>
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

// The file's bytes, "" when there is none yet; false when it exists but
// cannot be read (its records must not be dropped).
bool readExisting(const std::string& path, std::string& bytes) {
    bytes.clear();
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return GetLastError() == ERROR_FILE_NOT_FOUND;
    char block[4096];
    DWORD n = 0;
    BOOL ok = TRUE;
    while ((ok = ReadFile(file, block, sizeof block, &n, nullptr)) && n > 0)
        bytes.append(block, n);
    CloseHandle(file);
    return ok != FALSE;
}

int recordLaunch() {
    const std::string record = launchRecord() + "args=" + argumentsOf(GetCommandLineA()) + "\n";
    const std::string path = ownExePath() + ".record.txt";
    char delay[16] = "";
    if (GetEnvironmentVariableA("QEV_STANDIN_RECORD_DELAY_MS", delay, sizeof delay) > 0)
        Sleep(static_cast<DWORD>(atoi(delay)));
    // One start at a time reads the records and writes them back with its
    // own: two starts that both read the old file would lose one record.
    HANDLE mutex = CreateMutexA(nullptr, FALSE, "QevFrontStandIn.record");
    if (!mutex)
        return 2;
    const DWORD waited = WaitForSingleObject(mutex, 30000);
    if (waited != WAIT_OBJECT_0 && waited != WAIT_ABANDONED) {
        CloseHandle(mutex);
        return 2;
    }
    std::string existing;
    const bool ok = readExisting(path, existing) && writeFileWhole(path, existing + record);
    ReleaseMutex(mutex);
    CloseHandle(mutex);
    return ok ? 0 : 2;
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
    // An activation that another process asked for before the stop may still
    // wait in the windows' queue: a message sent through that queue returns
    // only after it, so the front is recorded whatever the timing.
    for (size_t i = 0; i < specs.size(); ++i)
        if (!specs[i].hung)
            SendMessageTimeoutA(static_cast<HWND>(owner.window(i)), WM_NULL, 0, 0, SMTO_NORMAL,
                                2000, nullptr);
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
