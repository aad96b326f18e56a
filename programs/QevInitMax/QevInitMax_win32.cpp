// 3ds Max's installer: puts the start-up macro script into 3ds Max's own
// "Scripts/Startup" folder and reports through the install log.
#include "InstallerFrame.h"

#include <windows.h>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    return runInstaller(
        [] { return runOneFileInstaller(kMaxStartupMacro, "/Scripts/Startup/Macro_Qev.ms"); });
}
