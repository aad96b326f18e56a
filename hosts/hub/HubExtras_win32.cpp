/*
 * Runs three end-to-end checks against the loaded library and its helper programs: sending to a
 * located app, naming an object file, and a setting written and read back. Each check times itself
 * and prints one result line, and the entry point turns the three results into the exit code.
 */
#include "HubExtras_win32.h"

#include "GuardedBuffer.h"
#include "HubLibrary.h"
#include "MayaSend_win32.h"
#include "ProcessWatch_win32.h"
#include "StandInProcess.h"

#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

const std::string kRoot = "C:\\Users\\Public\\Marovek";
const std::string kHub = kRoot + "\\Qevmark";
const std::string kCinema = "C:\\Program Files\\MAXON\\CINEMA 4D R12\\CINEMA 4D.exe";
const std::string kCinemaScript = "\"" + kRoot + "\\QevApps\\Cinema4D\\QevmarkToCinema4D.CSC\"";
// 30 seconds, used for the helper process waits.
const int kTimeoutMs = 30000;

// The label is padded to 32 columns and the time to 6 digits, with no decimals.
void printLine(const char* what, double ms, const std::string& result) {
    printf("[extras] %-32s %6.0f ms  %s\n", what, ms, result.c_str());
    fflush(stdout);
}

// Binary mode keeps bytes as given, with no line-end translation; success needs a full write and a
// clean close.
bool writeBytes(const std::string& path, const std::string& bytes) {
    FILE* file = fopen(path.c_str(), "wb");
    if (!file)
        return false;
    const bool ok = fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return fclose(file) == 0 && ok;
}

// Cinema 4D is started with its script every time; the stand-in records how.
bool sendToCinema4D(const HubLibrary& hub) {
    // A negative index means the app was not found; the chain below then skips the command.
    const int app = static_cast<int>(hub.call("FindQevApp", "Cinema4D"));
    const std::string recordPath = kCinema + ".record.txt";
    // Any record left from an earlier run is removed first, so only one written by this run can
    // pass.
    DeleteFileA(recordPath.c_str());
    ProcessWatch watch({"QevmarkToCinema4D.exe"});
    const bool sent = app >= 0 && hub.call("CallQevAppCommand", "EDIT_COMMAND", app) >= 0.0f &&
                      watch.waitForEnd("QevmarkToCinema4D.exe", kTimeoutMs);
    // The record is only read when the command succeeded and the helper process ended in time.
    const std::string record = sent ? readWhole(recordPath, kTimeoutMs) : "";
    const bool started = valueIn(record, "args") == kCinemaScript;
    printLine("send to Cinema 4D", watch.nowMs(),
              started ? "Cinema 4D started with its script: CINEMA 4D.exe " + kCinemaScript
                      : "FAILED: Cinema 4D was not started with its script");
    return started;
}

// Ardune's project folder (with its LF) and an object already named
// "Sculpt.adt" there: the namer gives the object the next free name.
bool nameObject() {
    const std::string project = kRoot + "\\QevProjects\\Default\\";
    const std::string expected = project + "Sculpt1";
    const ULONGLONG start = GetTickCount64();
    // The project path carries a trailing LF, and an existing Sculpt.adt makes the plain name
    // taken, so the expected answer is Sculpt1.
    bool ok = writeBytes(kHub + "\\Qev_ProjectPath.txt", project + "\n") &&
              writeBytes(project + "Sculpt.adt", "taken") &&
              writeBytes(kHub + "\\Qev_ObjectPath.txt", "Sculpt");
    // Starts non-zero, so a run whose exit code is never read cannot pass.
    DWORD exitCode = 1;
    if (ok) {
        // CreateProcessA may modify its command line argument, so it gets a writable copy.
        std::string line = "\"" + kHub + "\\QevObjectPathNamer.exe\"";
        STARTUPINFOA startup = {};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION process = {};
        ok = CreateProcessA((kHub + "\\QevObjectPathNamer.exe").c_str(), &line[0], nullptr, nullptr,
                            FALSE, 0, nullptr, kHub.c_str(), &startup, &process) != 0;
        if (ok) {
            ok = WaitForSingleObject(process.hProcess, kTimeoutMs) == WAIT_OBJECT_0 &&
                 GetExitCodeProcess(process.hProcess, &exitCode);
            CloseHandle(process.hThread);
            CloseHandle(process.hProcess);
        }
    }
    const std::string named = ok ? readWhole(kHub + "\\Qev_ObjectPath.txt", 1000) : "";
    ok = ok && exitCode == 0 && named == expected;
    // The taken file is removed whether or not the check passed.
    DeleteFileA((project + "Sculpt.adt").c_str());
    printLine("object path namer", double(GetTickCount64() - start),
              ok ? "\"Sculpt\" with Sculpt.adt taken is named " + named
                 : "FAILED: the object path is \"" + named + "\", not " + expected);
    return ok;
}

// A typed setting as Ardune keeps one: written, written again, read back.
bool settingRoundTrip(const HubLibrary& hub) {
    const std::string file = kRoot + "\\QevProjects\\Default\\Ardune_Prefs.txt";
    // Deleting the file first makes the first write a new entry (result 0); the second replaces it
    // (result 1).
    DeleteFileA(file.c_str());
    const ULONGLONG start = GetTickCount64();
    GuardedBuffer key(64, "BRUSH_SIZE");
    GuardedBuffer value(4);
    // The value buffer holds a little-endian 32-bit number: 42 becomes bytes 2A 00 00 00.
    value.putInt32(0, 42);
    const float first = hub.call("WriteConfigPrefAsInt", file.c_str(), 0.0, &key, &value);
    value.putInt32(0, 43);
    const float second = hub.call("WriteConfigPrefAsInt", file.c_str(), 0.0, &key, &value);
    GuardedBuffer back(4);
    const float found = hub.call("ReadConfigPrefAsInt", file.c_str(), 0.0, &key, &back);
    const std::string bytes = readWhole(file, 1000);
    // find and rfind agree only when the key occurs at most once, so a duplicated line fails.
    const bool ok = first == 0.0f && second == 1.0f && found == 1.0f && back.int32At(0) == 43 &&
                    bytes.find("BRUSH_SIZE") == bytes.rfind("BRUSH_SIZE");
    printLine("settings export round trip", double(GetTickCount64() - start),
              ok ? "BRUSH_SIZE written (new), written again (replaced), read back as 43; one line"
                 : "FAILED: the setting did not come back as written");
    return ok;
}

} // namespace

int runSmallerRoads(int, char**) {
    HubLibrary hub(kHub + "\\QevDLL.dll");
    if (!hub.loaded()) {
        printLine("load QevDLL.dll", 0, "FAILED");
        return 1;
    }
    // All three checks run in turn whatever the earlier ones gave; only their results are
    // combined.
    hub.call("InitializeQev", executableFolder().c_str());
    const bool sent = sendToCinema4D(hub);
    const bool named = nameObject();
    const bool kept = settingRoundTrip(hub);
    return sent && named && kept ? 0 : 1;
}
