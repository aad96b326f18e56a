#include "WindowOwner.h"

#include <windows.h>

#include <chrono>
#include <cstdio>
#include <future>

namespace {

const char* const kOwnerClass = "QevStandInOwner";

bool registerClass(const std::string& name) {
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = DefWindowProcA;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = name.c_str();
    return RegisterClassA(&windowClass) != 0;
}

} // namespace

bool parseWindowSpec(const std::string& text, WindowSpec& spec) {
    const size_t colon = text.find(':');
    if (colon == std::string::npos || colon + 1 == text.size())
        return false;
    const std::string kind = text.substr(0, colon);
    if (kind == "top")
        spec.kind = WindowSpec::TopLevel;
    else if (kind == "child")
        spec.kind = WindowSpec::Child;
    else if (kind == "owned")
        spec.kind = WindowSpec::Owned;
    else
        return false;
    spec.className = text.substr(colon + 1);
    return true;
}

std::string windowSpecText(const WindowSpec& spec) {
    const char* kind = spec.kind == WindowSpec::Child   ? "child"
                       : spec.kind == WindowSpec::Owned ? "owned"
                                                        : "top";
    return std::string(kind) + ":" + spec.className;
}

std::string postedMessageLine(const PostedMessage& message) {
    char line[160];
    snprintf(line, sizeof line, "window=%u message=0x%X wparam=0x%llX lparam=0x%llX",
             static_cast<unsigned>(message.window), message.message,
             static_cast<unsigned long long>(message.wParam),
             static_cast<unsigned long long>(message.lParam));
    return line;
}

bool WindowOwner::start(const std::vector<WindowSpec>& specs, int timeoutMs) {
    stop();
    {
        std::lock_guard<std::mutex> lock(mutex_);
        messages_.clear();
    }
    auto ready = std::make_shared<std::promise<bool>>();
    std::future<bool> created = ready->get_future();
    thread_ = std::thread([this, specs, ready] {
        MSG message;
        PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE);
        threadId_ = GetCurrentThreadId();
        const bool ok = createWindows(specs);
        ready->set_value(ok);
        if (ok)
            run();
        destroyWindows();
    });
    if (created.wait_for(std::chrono::milliseconds(timeoutMs)) != std::future_status::ready)
        return false;
    return created.get();
}

void WindowOwner::run() {
    // No TranslateMessage: it would add WM_CHAR to what was posted.
    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        record(message.hwnd, message.message, message.wParam, message.lParam);
        DispatchMessageA(&message);
    }
    // What was posted before the stop still counts.
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE))
        record(message.hwnd, message.message, message.wParam, message.lParam);
}

bool WindowOwner::createWindows(const std::vector<WindowSpec>& specs) {
    HINSTANCE instance = GetModuleHandleA(nullptr);
    std::lock_guard<std::mutex> lock(mutex_);
    if (registerClass(kOwnerClass))
        classes_.push_back(kOwnerClass);
    owner_ = CreateWindowExA(0, kOwnerClass, "owner", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr,
                             nullptr, instance, nullptr);
    if (!owner_)
        return false;
    for (const WindowSpec& spec : specs) {
        if (registerClass(spec.className))
            classes_.push_back(spec.className);
        const DWORD style = spec.kind == WindowSpec::Child ? WS_CHILD : WS_POPUP;
        HWND parent = spec.kind == WindowSpec::TopLevel ? nullptr : static_cast<HWND>(owner_);
        HWND window = CreateWindowExA(0, spec.className.c_str(), spec.className.c_str(), style, 0,
                                      0, 10, 10, parent, nullptr, instance, nullptr);
        if (!window)
            return false;
        windows_.push_back(window);
    }
    return true;
}

void WindowOwner::destroyWindows() {
    std::lock_guard<std::mutex> lock(mutex_);
    for (void* window : windows_)
        DestroyWindow(static_cast<HWND>(window));
    if (owner_)
        DestroyWindow(static_cast<HWND>(owner_));
    windows_.clear();
    owner_ = nullptr;
    for (const std::string& name : classes_)
        UnregisterClassA(name.c_str(), GetModuleHandleA(nullptr));
    classes_.clear();
}

void WindowOwner::stop() {
    if (!thread_.joinable())
        return;
    PostThreadMessageA(threadId_, WM_QUIT, 0, 0);
    thread_.join();
}

void WindowOwner::record(const void* window, unsigned message, uint64_t wParam, int64_t lParam) {
    std::lock_guard<std::mutex> lock(mutex_);
    for (size_t i = 0; i < windows_.size(); ++i)
        if (windows_[i] == window)
            messages_.push_back({i, message, wParam, lParam});
}

void* WindowOwner::window(size_t index) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return index < windows_.size() ? windows_[index] : nullptr;
}

std::vector<PostedMessage> WindowOwner::messages() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return messages_;
}

bool WindowOwner::waitForMessages(size_t count, int timeoutMs) const {
    for (int waited = 0;; waited += 10) {
        if (messages().size() >= count)
            return true;
        if (waited >= timeoutMs)
            return false;
        Sleep(10);
    }
}
