// What the launchers share: starting an application through the shell,
// searching the desktop's top-level windows of one process, bringing a
// window to the front, and the message box that ends a run when an
// application's path is missing. Windows-only, like every program here.
#pragma once

#include "TextString.h"

#include <windows.h>

#include <cstdint>

// Starts file with the verb "open", shown normally. The file is passed as
// the program to run, never through a command line that would split it at
// blanks. An empty folder leaves the current folder in place. A failed start
// is not reported and shows no error box: the launchers have no window that
// could own it and go on all the same.
void openWithShell(const TextString& file, const TextString& parameters, const TextString& folder);

// The folder a program runs in: its path cut before the last '/' or '\'.
// Empty for a bare name, which names a file and no folder.
TextString folderOfProgram(const TextString& path);

// The box, with no owner window and an OK button only; returns the exit
// code 1 that a run ends with when it cannot start its application.
int reportMissingPath(const char* text, const char* caption);

// What an enumeration callback is given and fills in.
struct WindowSearch {
    uint32_t processId = 0; // 0: any process
    HWND found = nullptr;
};

// True when the window has no parent (nor owner) and belongs to the
// search's process.
bool isTopLevelOfProcess(HWND window, const WindowSearch& search);

// The body of a callback that wants one exact class name (case included):
// takes the window into the WindowSearch at param and stops the enumeration
// when it is a top-level window of the search's process of that class.
BOOL takeWindowOfClass(HWND window, LPARAM param, const char* className);

// The first top-level window that the callback takes (EnumDesktopWindows
// with a WindowSearch), or null.
HWND findTopLevelWindow(WNDENUMPROC callback, uint32_t processId);

// Raises the window to the top and makes it the foreground window; nothing
// for a null window. The raise is asynchronous: BringWindowToTop on another
// process's window waits until that process has moved it, which a hung
// application never does.
void bringToFront(HWND window);
