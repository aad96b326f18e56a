// What the signal window tests look at from the outside: the library's
// hidden window and the threads of this process.
#pragma once

#include <windows.h>

#include <vector>

// The windows of class "QEVMARK" that this process owns.
std::vector<HWND> signalWindowsOfThisProcess();

// The number of threads this process runs now.
int threadsOfThisProcess();

// Sends a message with a bounded wait; false when it did not return in time.
bool sendBounded(HWND window, UINT message, DWORD_PTR& result);
