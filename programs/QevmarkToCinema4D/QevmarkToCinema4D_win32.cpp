// Ardune's send command for Cinema 4D. It converts nothing: it starts
// Cinema 4D with the script that takes over inside it, every time, and
// brings the window of a Cinema 4D that already runs to the front.
#include "AppLauncher.h"
#include "ProcessServer.h"
#include "SharedFolders.h"
#include "TargetAppSettings.h"

// Cinema 4D's main window: a class starting with "C4DR" in any case, of
// the configured Cinema 4D's process.
BOOL CALLBACK cinema4DWindowEnumProc(HWND window, LPARAM param) {
    WindowSearch& search = *reinterpret_cast<WindowSearch*>(param);
    if (!isTopLevelOfProcess(window, search))
        return TRUE;
    char className[256] = "";
    GetClassNameA(window, className, sizeof className);
    if (compareNoCaseN(className, "C4DR", 4) != 0)
        return TRUE;
    search.found = window;
    return FALSE;
}

namespace {

int sendToCinema4D() {
    const TextString path = readAppPath("Cinema4D", nullptr);
    if (path.isEmpty())
        return reportMissingPath(
            "Sorry, cannot launch Cinema4D.\nCannot find path to Cinema4D application.",
            "Qev Ardune >>> Cinema4D");
    openWithShell(path, surroundWith(appFile("Cinema4D", "QevmarkToCinema4D.CSC"), "\""),
                  TextString());
    // Looked up after the start: a Cinema 4D that was not running has no
    // window yet, and nothing is raised.
    const uint32_t processId = MVProcessServer::findRunningProcessID(path);
    if (processId != 0)
        bringToFront(findTopLevelWindow(cinema4DWindowEnumProc, processId));
    return 0;
}

} // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    try {
        return sendToCinema4D();
    } catch (...) {
        return 1;
    }
}
