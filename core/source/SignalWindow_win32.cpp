#include "SignalWindow.h"

#include "ProcessServer.h"

#include <windows.h>

namespace {

constexpr UINT WM_SIGNAL_HUB = WM_USER + 28;
constexpr char kClassName[] = "QEVMARK";
constexpr WPARAM kKeyFive = 0x35;
// Creating one window takes far less; a thread that never reports must not
// hold Ardune's start for good.
constexpr DWORD kReadyWaitMs = 10000;

// One per process, never freed: the thread may outlive every caller.
struct SignalWindow {
    // Set once the thread has tried to create the window. An event, not a
    // message: nothing is ever taken from Ardune's own queue.
    HANDLE ready = nullptr;
    HANDLE thread = nullptr;
    DWORD threadId = 0;
    HWND window = nullptr;
};

SignalWindow* signalWindow = nullptr;

// The process is checked before anything else is asked of the window.
BOOL CALLBACK ownHubWindowEnumProc(HWND window, LPARAM result) {
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (process != GetCurrentProcessId())
        return TRUE;
    return hubWindowEnumProc(window, result);
}

// The Ardune that loaded this library; with two instances running, the
// first "Ardune" window on the desktop may be the other's. The desktop's
// first one only when this process owns none.
HWND findOwnHubWindow() {
    HWND found = nullptr;
    EnumDesktopWindows(nullptr, ownHubWindowEnumProc, reinterpret_cast<LPARAM>(&found));
    return found ? found : findHubWindow();
}

LRESULT CALLBACK signalWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_SIGNAL_HUB) {
        // Posted, never sent: this thread never waits for Ardune.
        if (HWND hub = findOwnHubWindow()) {
            PostMessageA(hub, WM_KEYDOWN, kKeyFive, 0);
            PostMessageA(hub, WM_KEYUP, kKeyFive, 0);
        }
        return WM_SIGNAL_HUB;
    }
    // The default handling of WM_CLOSE destroys the window; the loop that
    // served it must then end instead of waiting on a window that is gone.
    if (message == WM_NCDESTROY)
        PostQuitMessage(0);
    return DefWindowProcA(window, message, wParam, lParam);
}

DWORD WINAPI signalWindowThread(LPVOID parameter) {
    SignalWindow* record = static_cast<SignalWindow*>(parameter);
    // Registered under Ardune's module; a class left by an earlier load of
    // the library in this process makes no difference.
    HINSTANCE hub = GetModuleHandleA(nullptr);
    WNDCLASSA windowClass = {};
    windowClass.style = CS_NOCLOSE;
    windowClass.lpfnWndProc = signalWndProc;
    windowClass.hInstance = hub;
    windowClass.lpszClassName = kClassName;
    RegisterClassA(&windowClass);
    record->window = CreateWindowExA(WS_EX_LAYERED, kClassName, "", WS_POPUP, 0, 0, 0, 0, nullptr,
                                     nullptr, hub, nullptr);
    SetEvent(record->ready);
    if (record->window) {
        // The thread owns only this window. A failed GetMessage (-1) ends the
        // loop as its end (0) does: retrying would spin.
        MSG message;
        while (GetMessageA(&message, nullptr, 0, 0) > 0) {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
        if (IsWindow(record->window))
            CloseWindow(record->window);
    }
    CloseHandle(record->thread);
    record->thread = nullptr;
    record->threadId = 0;
    return 0;
}

// The window procedure must stay mapped as long as its window can be
// called, so the library stays loaded for the rest of the process.
void keepLibraryLoaded() {
    HMODULE self = nullptr;
    GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_PIN,
                       reinterpret_cast<LPCSTR>(&signalWndProc), &self);
}

} // namespace

void startSignalWindow() {
    if (signalWindow)
        return;
    SignalWindow* record = new SignalWindow;
    signalWindow = record;
    // Kept with the record for the life of the process: a thread that
    // reports late still finds it.
    record->ready = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    if (!record->ready)
        return;
    // Suspended until the record holds its handle and id, which the thread
    // clears when it ends.
    DWORD threadId = 0;
    HANDLE thread =
        CreateThread(nullptr, 0, signalWindowThread, record, CREATE_SUSPENDED, &threadId);
    if (!thread)
        return;
    record->thread = thread;
    record->threadId = threadId;
    keepLibraryLoaded();
    ResumeThread(thread);
    WaitForSingleObject(record->ready, kReadyWaitMs);
}
