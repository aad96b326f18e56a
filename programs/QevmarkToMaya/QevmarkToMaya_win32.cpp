// Ardune's send command for Maya. It converts nothing: Maya's own start-up
// script takes over. When the configured Maya runs and shows that script's
// receiver window, Maya is brought up and the receiver clicked; otherwise
// Maya is started with "QevmarkToMaya.mel".
//
// Nothing here waits on another program: windows are matched on their
// process before anything else, titles are read with GetWindowTextA (which
// sends no message to another process), and every request to Maya's windows
// is posted. A hung or busy Maya, or any hung window on the desktop, never
// keeps this program from ending.
#include "AppLauncher.h"
#include "MayaWindowRules.h"
#include "ProcessServer.h"
#include "SharedFolders.h"
#include "TargetAppSettings.h"

namespace {

// Client coordinates of the click on the receiver's target: x 48, y 16.
const LPARAM kClickPosition = MAKELPARAM(48, 16);

struct ReceiverSearch {
    DWORD processId = 0;
    HWND target = nullptr;
};

bool belongsTo(HWND window, DWORD processId) {
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    return owner == processId;
}

// The receiver's title, read without a message.
bool hasReceiverTitle(HWND window) {
    char title[256] = "";
    GetWindowTextA(window, title, sizeof title);
    return isReceiverTitle(title);
}

BOOL CALLBACK storeFirstWindowEnumProc(HWND window, LPARAM param) {
    *reinterpret_cast<HWND*>(param) = window;
    return FALSE;
}

// Runs on the receiver's first child only: the target becomes that child's
// first descendant, when it has one.
BOOL CALLBACK firstChildEnumProc(HWND child, LPARAM param) {
    EnumChildWindows(child, storeFirstWindowEnumProc, param);
    return FALSE;
}

BOOL CALLBACK receiverWindowEnumProc(HWND window, LPARAM param) {
    ReceiverSearch& search = *reinterpret_cast<ReceiverSearch*>(param);
    if (!belongsTo(window, search.processId) || !hasReceiverTitle(window))
        return TRUE;
    search.target = window;
    EnumChildWindows(window, firstChildEnumProc, reinterpret_cast<LPARAM>(&search.target));
    return FALSE;
}

// The window the click goes to: the receiver's first child's first
// descendant, else the receiver itself; null when Maya shows no receiver.
HWND findReceiverTarget(uint32_t processId) {
    ReceiverSearch search;
    search.processId = processId;
    EnumWindows(receiverWindowEnumProc, reinterpret_cast<LPARAM>(&search));
    return search.target;
}

struct MainWindowSearch {
    WindowSearch process;
    MayaMainWindowChoice<HWND> choice;
};

BOOL CALLBACK mayaMainWindowEnumProc(HWND window, LPARAM param) {
    MainWindowSearch& search = *reinterpret_cast<MainWindowSearch*>(param);
    if (!isTopLevelOfProcess(window, search.process))
        return TRUE;
    char className[256] = "";
    GetClassNameA(window, className, sizeof className);
    if (!isMayaMainWindowClass(className))
        return TRUE;
    char title[256] = "";
    GetWindowTextA(window, title, sizeof title);
    return search.choice.offer(window, title) ? TRUE : FALSE;
}

HWND findMayaMainWindow(uint32_t processId) {
    MainWindowSearch search;
    search.process.processId = processId;
    EnumDesktopWindows(nullptr, mayaMainWindowEnumProc, reinterpret_cast<LPARAM>(&search));
    return search.choice.any ? search.choice.chosen : nullptr;
}

// Restores a minimised main window, else raises it; both are requests that
// Maya's own thread carries out, so this never waits for Maya.
void raiseMainWindow(HWND window) {
    if (IsIconic(window)) {
        ShowWindowAsync(window, SW_SHOWNORMAL);
        return;
    }
    SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_ASYNCWINDOWPOS);
    SetForegroundWindow(window);
}

void activateMayaAndClickReceiver(uint32_t processId) {
    if (HWND mainWindow = findMayaMainWindow(processId))
        raiseMainWindow(mainWindow);
    // Searched again: the receiver may have gone in the meantime.
    HWND target = findReceiverTarget(processId);
    if (!target)
        return;
    PostMessageA(target, WM_LBUTTONDOWN, 0, kClickPosition);
    PostMessageA(target, WM_LBUTTONUP, 0, kClickPosition);
}

int sendToMaya() {
    const TextString path = readAppPath("Maya", nullptr);
    if (path.isEmpty())
        return reportMissingPath(
            "Sorry, cannot launch Maya.\nCannot find path to Maya application.",
            "Qev Ardune >>> Maya");
    const uint32_t processId = MVProcessServer::findRunningProcessID(path);
    if (processId != 0 && findReceiverTarget(processId)) {
        activateMayaAndClickReceiver(processId);
        return 0;
    }
    openWithShell(path, "-script " + surroundWith(appFile("Maya", "QevmarkToMaya.mel"), "\""),
                  TextString());
    return 0;
}

} // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    try {
        return sendToMaya();
    } catch (...) {
        return 1;
    }
}
