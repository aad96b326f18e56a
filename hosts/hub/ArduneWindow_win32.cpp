/*
 * Runs a hidden popup window on a thread of its own that takes launch records sent by another
 * process with WM_COPYDATA and counts activations; handLaunchToRunningArdune is the sending side.
 * start registers the class, creates the window, reports whether that worked and then pumps
 * messages until stop posts WM_QUIT. The window thread and callers share launches_ and
 * activations_ only under mutex_.
 */
#include "ArduneWindow_win32.h"

#include "LaunchRecord.h"

#include <future>
#include <memory>

namespace {

const char* const kClass = "Ardune";

} // namespace

LRESULT CALLBACK ArduneWindow::windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // GWLP_USERDATA holds nothing until WM_NCCREATE stores the ArduneWindow passed to
    // CreateWindowExA, so earlier messages see a null self and go straight to DefWindowProcA.
    auto* self = reinterpret_cast<ArduneWindow*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    if (message == WM_NCCREATE) {
        self = static_cast<ArduneWindow*>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams);
        SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    if (self && message == WM_COPYDATA) {
        const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
        // Returning FALSE here makes the sender's answer check fail.
        if (data->dwData != kArduneLaunchData)
            return FALSE;
        std::lock_guard<std::mutex> lock(self->mutex_);
        // Copies exactly cbData bytes, so the record need not end with a NUL.
        self->launches_.emplace_back(static_cast<const char*>(data->lpData), data->cbData);
        return TRUE;
    }
    if (self && message == WM_ACTIVATE && LOWORD(wParam) != WA_INACTIVE) {
        std::lock_guard<std::mutex> lock(self->mutex_);
        ++self->activations_;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

bool ArduneWindow::start() {
    // Shared: a thread that outlives a time-out still has its promise.
    auto ready = std::make_shared<std::promise<bool>>();
    std::future<bool> made = ready->get_future();
    thread_ = std::thread([this, ready] {
        MSG message;
        // Creates the thread's message queue before stop can post WM_QUIT to threadId_.
        PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE);
        threadId_ = GetCurrentThreadId();
        WNDCLASSA windowClass = {};
        windowClass.lpfnWndProc = windowProc;
        windowClass.hInstance = GetModuleHandleA(nullptr);
        windowClass.lpszClassName = kClass;
        RegisterClassA(&windowClass);
        HWND window = CreateWindowExA(0, kClass, "Ardune", WS_POPUP, 0, 0, 200, 100, nullptr,
                                      nullptr, windowClass.hInstance, this);
        ready->set_value(window != nullptr);
        if (!window)
            return;
        while (GetMessageA(&message, nullptr, 0, 0) > 0)
            DispatchMessageA(&message);
        DestroyWindow(window);
        UnregisterClassA(kClass, windowClass.hInstance);
    });
    // After a time-out the thread is detached, so thread_ is no longer joinable and stop returns
    // at once.
    if (made.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
        thread_.detach();
        return false;
    }
    return made.get();
}

void ArduneWindow::stop() {
    if (!thread_.joinable())
        return;
    PostThreadMessageA(threadId_, WM_QUIT, 0, 0);
    thread_.join();
}

std::vector<std::string> ArduneWindow::launches() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return launches_;
}

int ArduneWindow::activations() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return activations_;
}

bool handLaunchToRunningArdune() {
    // Finds a window of this class in any process.
    HWND window = FindWindowA(kClass, nullptr);
    if (!window)
        return false;
    const std::string record = launchRecord();
    COPYDATASTRUCT data = {};
    data.dwData = kArduneLaunchData;
    data.cbData = static_cast<DWORD>(record.size());
    data.lpData = const_cast<char*>(record.data());
    DWORD_PTR answer = 0;
    // Succeeds only when the receiver answers TRUE, meaning the dwData tag matched.
    return SendMessageTimeoutA(window, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data),
                               SMTO_ABORTIFHUNG, 10000, &answer) &&
           answer == TRUE;
}
