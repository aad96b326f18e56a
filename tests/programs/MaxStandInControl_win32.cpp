#include "MaxStandInControl.h"

#include "TestFiles.h"

#include <windows.h>

#include <cstring>
#include <sstream>

void planMaxStandIn(const std::string& path, const std::string& plan) {
    writeBytes(path + ".plan.txt", plan);
    // Removing the old record means a later wait sees only what the next run writes.
    DeleteFileA((path + ".record.txt").c_str());
}

bool startMaxStandIn(const std::string& path, const std::string& readyLine) {
    // The line is a mutable string because CreateProcessA may write into the command-line buffer
    // it is given.
    std::string line = "\"" + path + "\" --started-by-test";
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    if (!CreateProcessA(path.c_str(), &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process))
        return false;
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return maxRecord(path, readyLine).find(readyLine + "\n") != std::string::npos;
}

std::string maxRecord(const std::string& path, const std::string& line, int timeoutMs) {
    const std::string recordPath = path + ".record.txt";
    std::string record;
    for (int waited = 0;; waited += 50) {
        record = readBytes(recordPath);
        // A leading newline lets the first line match as a whole line too; an empty line returns
        // the first read at once, and at the time-out the last read is returned as it stands.
        if (line.empty() || ("\n" + record).find("\n" + line + "\n") != std::string::npos ||
            waited >= timeoutMs)
            return record;
        Sleep(50);
    }
}

std::vector<std::string> recordValues(const std::string& record, const std::string& key) {
    std::vector<std::string> values;
    std::istringstream lines(record);
    std::string line;
    while (std::getline(lines, line))
        if (line.compare(0, key.size() + 1, key + "=") == 0)
            values.push_back(line.substr(key.size() + 1));
    return values;
}

namespace {

BOOL CALLBACK collectMaxProcess(HWND window, LPARAM param) {
    char className[64] = "";
    GetClassNameA(window, className, sizeof className);
    if (strcmp(className, "3DSMAX") == 0 || strcmp(className, "QevMaxReceiver") == 0) {
        DWORD processId = 0;
        GetWindowThreadProcessId(window, &processId);
        reinterpret_cast<std::vector<DWORD>*>(param)->push_back(processId);
    }
    return TRUE;
}

} // namespace

void endMaxStandIns() {
    std::vector<DWORD> ids;
    EnumWindows(collectMaxProcess, reinterpret_cast<LPARAM>(&ids));
    for (DWORD id : ids) {
        HANDLE process = OpenProcess(SYNCHRONIZE | PROCESS_TERMINATE, FALSE, id);
        if (!process)
            continue;
        // A hung stand-in takes no WM_CLOSE: it is ended outright.
        TerminateProcess(process, 0);
        // Waits up to 5 s for each process to end, so a start that follows does not meet a window
        // of the old one.
        WaitForSingleObject(process, 5000);
        CloseHandle(process);
    }
}
