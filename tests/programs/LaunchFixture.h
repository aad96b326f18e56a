// Helpers for the tests that run the launchers as processes under Wine:
// running a program in a chosen folder, reading what a started stand-in
// recorded, and a window of the test's own that holds the foreground, so
// that a raise by the program under test is a change that can be seen.
#pragma once

#include "WinTestSupport.h"
#include "WindowOwner.h"

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

// Runs program (its path quoted) with no arguments in
// folder and waits for it; the exit code, or -1 when it did not start or
// end in time (it is then terminated).
int runProgramIn(const std::string& program, const std::string& folder, int timeoutMs);

// The same while a test thread waits for its message box and presses OK.
SeenDialog runExpectingDialog(const std::string& program, const std::string& folder, int& exitCode);

// What a stand-in started by the program recorded beside its executable
// ("" when it did not start within the time-out). Every start adds its
// record to the file: after one start it holds just that one.
std::string launchRecord(const std::string& standInPath, int timeoutMs = 10000);
// The records in the file as it is now, one a start, in the order they were
// written.
std::vector<std::string> launchRecords(const std::string& standInPath);
// True once a start with exactly these arguments has been recorded; waits
// up to timeoutMs for it.
bool hasLaunchWithArgs(const std::string& standInPath, const std::string& args,
                       int timeoutMs = 15000);
// True when no launch record appears within a short while.
bool noLaunchRecord(const std::string& standInPath);

// The top-level window (owned ones included) of exactly that class in that
// process, or null.
HWND windowOf(uint32_t processId, const std::string& className);
// The same by exact title (read without a message to the window).
HWND windowTitled(uint32_t processId, const std::string& title);

// The window indexes (in the order the stand-in was asked for its windows)
// of the "front=" lines of a serving stand-in's record.
std::vector<int> frontsOf(const std::string& record);

// Deletes a folder tree, retrying while a stand-in that just exited still
// holds its executable.
void removeTreeWhenFree(const std::string& path);

// A hidden window of the test's own, made the foreground window.
class ForegroundBaseline {
  public:
    bool take();
    HWND window() const { return static_cast<HWND>(owner_.window(0)); }

  private:
    WindowOwner owner_;
};
