// Module load and unload: the suites held since their first use are given
// back when Photoshop unloads the plug-in. At process exit the host is
// going away too and is not called.
#include "HostSuites.h"

#include <windows.h>

extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID reserved) {
    if (reason == DLL_PROCESS_DETACH && reserved == nullptr)
        releaseHostSuites();
    return TRUE;
}
