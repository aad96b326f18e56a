// Cinema 4D's installer: puts the return script into Cinema 4D's
// "library/scripts" folder and reports through the install log.
#include "InstallerFrame.h"

#include <windows.h>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    return runInstaller([] {
        return runOneFileInstaller(kCinema4DReturnScript,
                                   "/library/scripts/QevmarkFromCinema4D.csc");
    });
}
