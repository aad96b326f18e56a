#include "StandInProcess.h"

#include <windows.h>

#include <fstream>
#include <iterator>

namespace {

// The process id plus a counter shared by all instances and incremented atomically keeps names
// apart across test processes and across starts within one, e.g. "QevStandIn-4120-1" then
// "QevStandIn-4120-2".
std::string uniqueName() {
    static LONG counter = 0;
    return "QevStandIn-" + std::to_string(GetCurrentProcessId()) + "-" +
           std::to_string(InterlockedIncrement(&counter));
}

std::string temporaryFolder() {
    char folder[MAX_PATH] = "";
    GetTempPathA(MAX_PATH, folder);
    return folder;
}

} // namespace

bool StandInProcess::start(const std::string& program, const std::vector<std::string>& specs,
                           int timeoutMs) {
    stop();
    const std::string name = uniqueName();
    recordPath_ = temporaryFolder() + name + ".record.txt";
    // A record left under this path is removed, so what stop reads was written by this run.
    DeleteFileA(recordPath_.c_str());
    stopEvent_ = CreateEventA(nullptr, TRUE, FALSE, (name + ".stop").c_str());
    HANDLE ready = CreateEventA(nullptr, TRUE, FALSE, (name + ".ready").c_str());
    std::string line =
        "\"" + program + "\" " + kStandInServeMarker + " " + name + " \"" + recordPath_ + "\"";
    for (const std::string& spec : specs)
        line += " \"" + spec + "\"";
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    // CreateProcessA may write into the command-line buffer, hence the writable &line[0] and not
    // c_str().
    bool ok = CreateProcessA(program.c_str(), &line[0], nullptr, nullptr, FALSE, 0, nullptr,
                             nullptr, &startup, &process) != 0;
    if (ok) {
        CloseHandle(process.hThread);
        process_ = process.hProcess;
        processId_ = process.dwProcessId;
        HANDLE waits[2] = {ready, process.hProcess};
        // Only WAIT_OBJECT_0, the ready event, gives true; the process ending first (WAIT_OBJECT_0
        // + 1) or the time-out gives false, while process_ keeps the handle for stop.
        ok =
            WaitForMultipleObjects(2, waits, FALSE, static_cast<DWORD>(timeoutMs)) == WAIT_OBJECT_0;
    }
    CloseHandle(ready);
    return ok;
}

bool StandInProcess::running() const {
    return process_ && WaitForSingleObject(static_cast<HANDLE>(process_), 0) == WAIT_TIMEOUT;
}

std::string StandInProcess::stop(int timeoutMs) {
    std::string record;
    if (process_) {
        HANDLE process = static_cast<HANDLE>(process_);
        SetEvent(static_cast<HANDLE>(stopEvent_));
        if (WaitForSingleObject(process, static_cast<DWORD>(timeoutMs)) != WAIT_OBJECT_0) {
            TerminateProcess(process, 1);
            // A terminated process is waited for again before its record file is opened.
            WaitForSingleObject(process, static_cast<DWORD>(timeoutMs));
        }
        CloseHandle(process);
        std::ifstream in(recordPath_, std::ios::binary);
        record.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        in.close();
        DeleteFileA(recordPath_.c_str());
    }
    // The stop event is closed even when CreateProcessA failed and no process is held.
    if (stopEvent_)
        CloseHandle(static_cast<HANDLE>(stopEvent_));
    process_ = nullptr;
    stopEvent_ = nullptr;
    processId_ = 0;
    return record;
}
