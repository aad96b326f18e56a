// Searches over what runs on the desktop: a running program by its
// executable path, and Ardune's main window by its class.
#pragma once

#include "TextString.h"

#include <cstdint>

class MVProcessServer {
  public:
    // The id of the first listed process whose image name contains the path
    // without its drive ("C:"), backslashes and slashes alike, ASCII case
    // ignored. 0 when none does, and for a path of two characters or fewer.
    static uint32_t findRunningProcessID(const TextString& path);

    // Enables "SeDebugPrivilege" for this process; asked at most once per
    // process, whether or not it was granted.
    static void enableDebugPrivilege();
};

#ifdef _WIN32
#include <windows.h>

// EnumDesktopWindows callback: takes the first window without a parent
// whose class is exactly "Ardune" into *(HWND*)result and stops.
BOOL CALLBACK hubWindowEnumProc(HWND window, LPARAM result);

// Ardune's main window on this desktop, or null.
HWND findHubWindow();
#endif
