// The last step of every way back to Ardune: started without parameters
// from "Qevmark" once a sender has left its objects there, it starts Ardune
// with its return script and brings Ardune's main window to the front.
#include "AppLauncher.h"
#include "ProcessServer.h"
#include "SharedFolders.h"
#include "TargetAppSettings.h"

// Ardune's main window: class "Ardune" exactly, of the configured Ardune's
// process when one runs, so another installation's window is never raised.
BOOL CALLBACK hubProcessWindowEnumProc(HWND window, LPARAM param) {
    return takeWindowOfClass(window, param, "Ardune");
}

namespace {

int returnToHub() {
    const TextString path = readHubPath();
    if (path.isEmpty())
        return reportMissingPath(
            "Sorry, cannot launch Ardune.\nCannot find path to Ardune application.", "Qevmark");
    const TextString parameters = surroundWith(hubFile("Scripts/QevmarkFromAppScript.ads"), "\"");
    // Ardune runs in its own folder; a bare name starts where this program
    // runs. The whole path is the program, not the bare name: a search for
    // "Ardune.exe" could find another program of that name first.
    openWithShell(path, parameters, folderOfProgram(path));
    // No wait: a freshly started Ardune has no window yet and comes up in
    // front by itself.
    const uint32_t processId = MVProcessServer::findRunningProcessID(path);
    bringToFront(findTopLevelWindow(hubProcessWindowEnumProc, processId));
    return 0;
}

} // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    try {
        return returnToHub();
    } catch (...) {
        return 1;
    }
}
