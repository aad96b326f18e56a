// What the signal window tests look at from the outside: top-level windows
// of a process and the threads of this process.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

struct SeenWindow {
    HWND window;
    std::string className; // as this process sees it
};

// The top-level windows that a process owns.
std::vector<SeenWindow> windowsOfProcess(DWORD processId);

// The windows of class "QEVMARK" that this process owns.
std::vector<HWND> signalWindowsOfThisProcess();

// The number of threads this process runs now.
int threadsOfThisProcess();

// Sends a message with a bounded wait; false when it did not return in time.
bool sendBounded(HWND window, UINT message, DWORD_PTR& result);
