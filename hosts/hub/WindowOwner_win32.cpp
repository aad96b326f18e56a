#include "WindowOwner.h"

#include <windows.h>

#include <chrono>
#include <cstdio>
#include <future>

namespace {

const char* const kOwnerClass = "QevStandInOwner";
// The window property holding the WindowOwner, read by the window procedure to reach record.
const char* const kOwnerProperty = "QevWindowOwner";
// Thread messages to the thread of the hung windows.
const UINT kCreateHung = WM_APP + 1;
// The hung thread keeps the promise in lParam, then blocks until stop sets resumeHung_, leaving
// every later message queued or waiting.
const UINT kHang = WM_APP + 2;

// Passed by address in the lParam of kCreateHung: the hung thread creates the window for spec and
// puts its handle, or null, into created.
struct HungJob {
    const WindowSpec* spec;
    std::promise<HWND> created;
};

} // namespace

// The window procedure of every stand-in class: records what another
// thread or process sends, then does what any window does.
struct WindowOwnerAccess {
    // InSendMessage is true only for messages sent from another thread or process, so messages
    // this thread sends itself and queued messages it dispatches are not recorded here. The
    // property is set only after CreateWindowExA returns, so messages received during creation are
    // never recorded.
    static LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        if (InSendMessage())
            if (auto* owner = static_cast<WindowOwner*>(GetPropA(window, kOwnerProperty)))
                owner->record(window, message, wParam, lParam, true);
        // WM_NCDESTROY is the last message a window receives, so the property is removed only when
        // nothing more can arrive for it.
        if (message == WM_NCDESTROY)
            RemovePropA(window, kOwnerProperty);
        return DefWindowProcA(window, message, wParam, lParam);
    }
    static void take(WindowOwner& owner, const MSG& message) {
        // Recording comes before dispatch, so messages_ is in the order the messages were taken.
        owner.record(message.hwnd, message.message, message.wParam, message.lParam, false);
        DispatchMessageA(&message);
    }
};

namespace {

// RegisterClassA fails for a class that already exists, so a class name used by two specs enters
// classes_ once and is unregistered once.
bool registerClass(const std::string& name) {
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = WindowOwnerAccess::windowProc;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = name.c_str();
    return RegisterClassA(&windowClass) != 0;
}

// Takes this thread's messages until the future is ready or time is up.
template <typename T> bool pumpUntil(WindowOwner& owner, std::future<T>& future, int timeoutMs) {
    // Each round takes every queued or sent message, then waits 5 ms on the future. Pumping lets
    // this thread answer messages that the other thread's window creation sends to its windows.
    // With timeoutMs 5000 this makes up to 1001 rounds, plus the time spent taking.
    for (int waited = 0; waited <= timeoutMs; waited += 5) {
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE))
            WindowOwnerAccess::take(owner, message);
        if (future.wait_for(std::chrono::milliseconds(5)) == std::future_status::ready)
            return true;
    }
    return false;
}

bool parseOption(const std::string& option, int specsBefore, WindowSpec& spec) {
    if (option == "iconic")
        spec.iconic = true;
    else if (option == "hung")
        spec.hung = true;
    else if (option.compare(0, 7, "parent=") == 0 && option.size() > 7 &&
             option.find_first_not_of("0123456789", 7) == std::string::npos) {
        // Only digits pass the check above, so a sign or any other character makes the option
        // fail.
        spec.parent = atoi(option.c_str() + 7);
        // A parent is refused on a top-level spec. When specsBefore is known it must also name an
        // earlier spec: the third spec (specsBefore 2) accepts parent=0 or parent=1 only.
        // specsBefore -1 skips that check.
        if (spec.kind == WindowSpec::TopLevel || (specsBefore >= 0 && spec.parent >= specsBefore))
            return false;
    } else
        return false;
    return true;
}

bool parseSpec(const std::string& text, int specsBefore, WindowSpec& spec) {
    spec = WindowSpec();
    const size_t colon = text.find(':');
    // A missing colon or nothing after it fails, e.g. "top" or "top:".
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
    size_t end = text.find(';', colon + 1);
    // Without ';' the class runs to the end. Otherwise it is end - colon - 1 characters:
    // "child:Edit;iconic" has colon 5 and end 10, giving "Edit".
    spec.className = text.substr(colon + 1, end == std::string::npos ? end : end - colon - 1);
    if (spec.className.empty())
        return false;
    while (end != std::string::npos) {
        const size_t begin = end + 1;
        // "title=" ends parsing: everything after it is the title, so "top:A;title=x;iconic" has
        // the title "x;iconic" and is not iconic.
        if (text.compare(begin, 6, "title=") == 0) {
            spec.title = text.substr(begin + 6);
            return true;
        }
        end = text.find(';', begin);
        const std::string option = text.substr(begin, end == std::string::npos ? end : end - begin);
        // An empty option, as in "top:A;;iconic" or a trailing ';', matches nothing here and fails
        // the spec.
        if (!parseOption(option, specsBefore, spec))
            return false;
    }
    return true;
}

} // namespace

bool parseWindowSpec(const std::string& text, WindowSpec& spec) {
    // A lone spec has no list to index, so -1 turns off the earlier-spec check and parent is
    // checked against kind only.
    return parseSpec(text, -1, spec);
}

bool parseWindowSpecs(const std::vector<std::string>& texts, std::vector<WindowSpec>& specs) {
    specs.clear();
    for (const std::string& text : texts) {
        WindowSpec spec;
        // The count parsed so far is the number of earlier specs a parent may name.
        if (!parseSpec(text, static_cast<int>(specs.size()), spec))
            return false;
        specs.push_back(spec);
    }
    return true;
}

// Writes the options in a form parseSpec accepts, with the title last because parsing takes
// everything after "title=" as the title.
std::string windowSpecText(const WindowSpec& spec) {
    const char* kind = spec.kind == WindowSpec::Child   ? "child"
                       : spec.kind == WindowSpec::Owned ? "owned"
                                                        : "top";
    std::string text = std::string(kind) + ":" + spec.className;
    if (spec.parent >= 0)
        text += ";parent=" + std::to_string(spec.parent);
    if (spec.iconic)
        text += ";iconic";
    if (spec.hung)
        text += ";hung";
    if (!spec.title.empty())
        text += ";title=" + spec.title;
    return text;
}

std::string postedMessageLine(const PostedMessage& message) {
    char line[160];
    // wParam and lParam are printed as unsigned 64-bit hex, so an lParam of -1 appears as
    // 0xFFFFFFFFFFFFFFFF.
    snprintf(line, sizeof line, "window=%u message=0x%X wparam=0x%llX lparam=0x%llX",
             static_cast<unsigned>(message.window), message.message,
             static_cast<unsigned long long>(message.wParam),
             static_cast<unsigned long long>(message.lParam));
    return line;
}

bool WindowOwner::start(const std::vector<WindowSpec>& specs, int timeoutMs) {
    // Earlier threads are ended first, and both lists are cleared under the lock, so the new run's
    // messages start from index 0.
    stop();
    {
        std::lock_guard<std::mutex> lock(mutex_);
        messages_.clear();
        sent_.clear();
    }
    bool anyHung = false;
    for (const WindowSpec& spec : specs)
        anyHung = anyHung || spec.hung;
    // The hung thread starts before the worker, so its id is known before the worker posts
    // kCreateHung jobs to it.
    if (anyHung) {
        resumeHung_ = CreateEventA(nullptr, TRUE, FALSE, nullptr);
        auto queued = std::make_shared<std::promise<DWORD>>();
        std::future<DWORD> id = queued->get_future();
        hungThread_ = std::thread([this, queued] {
            MSG message;
            // This peek makes the system create the thread's message queue before the id is
            // published, so PostThreadMessageA to it has a queue to reach.
            PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE);
            queued->set_value(GetCurrentThreadId());
            while (GetMessageA(&message, nullptr, 0, 0) > 0) {
                // Thread messages (no window) are jobs. Anything else goes through take.
                if (message.hwnd == nullptr && message.message == kCreateHung) {
                    auto* job = reinterpret_cast<HungJob*>(message.lParam);
                    HWND window = static_cast<HWND>(createWindow(*job->spec));
                    job->created.set_value(window);
                } else if (message.hwnd == nullptr && message.message == kHang) {
                    reinterpret_cast<std::promise<void>*>(message.lParam)->set_value();
                    // Here the thread hangs: nothing queued is taken until stop sets the event.
                    WaitForSingleObject(resumeHung_, INFINITE);
                    break;
                } else {
                    WindowOwnerAccess::take(*this, message);
                }
            }
            // The backlog of the hung time still counts.
            while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE))
                WindowOwnerAccess::take(*this, message);
            std::vector<void*> windows;
            {
                std::lock_guard<std::mutex> lock(mutex_);
                // The hung windows are destroyed on the thread that made them, as DestroyWindow
                // requires.
                windows.swap(hungWindows_);
            }
            for (void* window : windows)
                DestroyWindow(static_cast<HWND>(window));
        });
        if (id.wait_for(std::chrono::milliseconds(timeoutMs)) != std::future_status::ready)
            return false;
        hungThreadId_ = id.get();
    }
    auto ready = std::make_shared<std::promise<bool>>();
    std::future<bool> created = ready->get_future();
    // specs is copied into the thread, so the spec pointers in HungJob stay valid after start
    // returns.
    thread_ = std::thread([this, specs, ready, timeoutMs] {
        MSG message;
        PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE);
        threadId_ = GetCurrentThreadId();
        bool ok = createWindows(specs);
        // The hung thread blocks only after every window exists, so hung windows still answer
        // while the later windows are created.
        if (ok && hungThreadId_) {
            std::promise<void> hanging;
            std::future<void> hung = hanging.get_future();
            ok = PostThreadMessageA(hungThreadId_, kHang, 0, reinterpret_cast<LPARAM>(&hanging)) &&
                 pumpUntil(*this, hung, timeoutMs);
        }
        // On failure the thread skips run and destroys whatever windows it made before ending.
        ready->set_value(ok);
        if (ok)
            run();
        destroyWindows();
    });
    // Together with the wait for the hung thread's id, start can wait up to twice timeoutMs.
    if (created.wait_for(std::chrono::milliseconds(timeoutMs)) != std::future_status::ready)
        return false;
    return created.get();
}

void WindowOwner::run() {
    // No TranslateMessage: it would add WM_CHAR to what was posted.
    MSG message;
    // GetMessageA returns 0 for WM_QUIT, so the loop ends when stop posts it. An error (-1) ends
    // it too.
    while (GetMessageA(&message, nullptr, 0, 0) > 0)
        WindowOwnerAccess::take(*this, message);
    // What was posted before the stop still counts.
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE))
        WindowOwnerAccess::take(*this, message);
}

void* WindowOwner::createWindow(const WindowSpec& spec) {
    // windows_ gets one entry per created spec in spec order, so parent N is spec N's window. It
    // is read under the lock because the hung thread calls this while the worker may add entries.
    HWND parent = static_cast<HWND>(owner_);
    if (spec.parent >= 0) {
        std::lock_guard<std::mutex> lock(mutex_);
        parent = static_cast<HWND>(windows_[spec.parent]);
    }
    if (spec.kind == WindowSpec::TopLevel)
        parent = nullptr;
    // WS_POPUP with a parent handle makes an owned top-level window. WS_CHILD makes a child
    // window.
    DWORD style = spec.kind == WindowSpec::Child ? WS_CHILD : WS_POPUP;
    if (spec.iconic)
        style |= WS_MINIMIZE;
    // A parent on another thread must not wait for a notification from a
    // hung child's thread.
    const DWORD exStyle = spec.kind == WindowSpec::Child ? WS_EX_NOPARENTNOTIFY : 0;
    const std::string& title = spec.title.empty() ? spec.className : spec.title;
    HWND window = CreateWindowExA(exStyle, spec.className.c_str(), title.c_str(), style, 0, 0, 10,
                                  10, parent, nullptr, GetModuleHandleA(nullptr), nullptr);
    if (window) {
        SetPropA(window, kOwnerProperty, this);
        if (spec.hung) {
            std::lock_guard<std::mutex> lock(mutex_);
            hungWindows_.push_back(window);
        }
    }
    return window;
}

bool WindowOwner::createWindows(const std::vector<WindowSpec>& specs) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (registerClass(kOwnerClass))
            classes_.push_back(kOwnerClass);
        for (const WindowSpec& spec : specs)
            if (registerClass(spec.className))
                classes_.push_back(spec.className);
        owner_ = CreateWindowExA(0, kOwnerClass, "owner", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100,
                                 nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
        if (!owner_)
            return false;
    }
    for (const WindowSpec& spec : specs) {
        HWND window = nullptr;
        if (spec.hung) {
            // The job lives on this stack while pumpUntil answers messages that the hung thread's
            // creation sends here.
            HungJob job{&spec, {}};
            std::future<HWND> created = job.created.get_future();
            if (!PostThreadMessageA(hungThreadId_, kCreateHung, 0,
                                    reinterpret_cast<LPARAM>(&job)) ||
                !pumpUntil(*this, created, 5000))
                return false;
            window = created.get();
        } else {
            window = static_cast<HWND>(createWindow(spec));
        }
        if (!window)
            return false;
        std::lock_guard<std::mutex> lock(mutex_);
        // Messages reach record only from this point on, since record looks windows up in
        // windows_.
        windows_.push_back(window);
    }
    return true;
}

void WindowOwner::destroyWindows() {
    std::vector<void*> windows;
    void* owner = nullptr;
    std::vector<std::string> classes;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Emptying windows_ under the lock first makes record drop every message that arrives
        // during destruction.
        windows.swap(windows_);
        std::swap(owner, owner_);
        classes.swap(classes_);
    }
    // Hung windows belong to their own thread, which destroys them.
    for (void* window : windows)
        if (GetWindowThreadProcessId(static_cast<HWND>(window), nullptr) == GetCurrentThreadId())
            DestroyWindow(static_cast<HWND>(window));
    if (owner)
        DestroyWindow(static_cast<HWND>(owner));
    // Classes are unregistered last, once the windows of this thread using them are gone.
    for (const std::string& name : classes)
        UnregisterClassA(name.c_str(), GetModuleHandleA(nullptr));
}

void WindowOwner::stop() {
    // The hung thread first: windows below a hung one would otherwise wait
    // for it while being destroyed.
    if (hungThread_.joinable()) {
        // The event ends the hang, and WM_QUIT ends the hung thread's GetMessageA loop when it
        // never reached kHang.
        SetEvent(static_cast<HANDLE>(resumeHung_));
        PostThreadMessageA(hungThreadId_, WM_QUIT, 0, 0);
        hungThread_.join();
    }
    if (resumeHung_)
        CloseHandle(static_cast<HANDLE>(resumeHung_));
    resumeHung_ = nullptr;
    hungThreadId_ = 0;
    if (!thread_.joinable())
        return;
    PostThreadMessageA(threadId_, WM_QUIT, 0, 0);
    thread_.join();
}

void WindowOwner::record(const void* window, unsigned message, uint64_t wParam, int64_t lParam,
                         bool sent) {
    std::lock_guard<std::mutex> lock(mutex_);
    // A linear search maps the handle to its spec index; the owner window is not in windows_, so
    // its messages are dropped.
    for (size_t i = 0; i < windows_.size(); ++i)
        if (windows_[i] == window)
            (sent ? sent_ : messages_).push_back({i, message, wParam, lParam});
}

void* WindowOwner::window(size_t index) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return index < windows_.size() ? windows_[index] : nullptr;
}

std::vector<PostedMessage> WindowOwner::messages() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return messages_;
}

std::vector<PostedMessage> WindowOwner::sentMessages() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return sent_;
}

bool WindowOwner::waitForMessages(size_t count, int timeoutMs) const {
    // Polls every 10 ms; with timeoutMs 0 it checks once.
    for (int waited = 0;; waited += 10) {
        if (messages().size() >= count)
            return true;
        if (waited >= timeoutMs)
            return false;
        Sleep(10);
    }
}
