// A stand-in for Maya, copied to "maya.exe". It runs in one of two ways:
//  - started by the program under test: it records how it was started into
//    "<its own path>.record.txt" (cmdline=, cwd=, show=; LaunchRecord.h)
//    and exits, so a fresh start never offers a window;
//  - started by a test through StandInProcess (NAME RECORD [hung] SPEC...,
//    NAME made by StandInProcess): it owns the windows of the specs, each
//    quoted as one argument:
//        KIND[@PARENT][+iconic]:CLASS[:TITLE]
//    KIND is "top", "child" (of the spec at index PARENT) or "owned" (by
//    the spec at PARENT, else by a hidden window of its own); "+iconic"
//    minimises a top-level window; TITLE may hold blanks and colons. With
//    "hung" its thread takes no message from the moment its windows exist
//    until it is told to stop, like a program that stopped answering.
//    When "NAME.stop" is set (two minutes at most) it takes the messages
//    still waiting and writes RECORD: "stopped", then in order of arrival
//    "front=<spec index>" for every activation and one postedMessageLine for
//    every mouse-button message, sent or posted; last "iconic=<spec index>"
//    for every window still minimised.
#include "LaunchRecord.h"
#include "WindowOwner.h"

#include <windows.h>

#include <set>
#include <string>
#include <vector>

namespace {

struct MayaWindowSpec {
    std::string kind;
    int parent = -1;
    bool iconic = false;
    std::string className;
    std::string title;
};

bool parseSpec(const std::string& text, MayaWindowSpec& spec, size_t index) {
    const size_t colon = text.find(':');
    if (colon == std::string::npos)
        return false;
    std::string head = text.substr(0, colon);
    const std::string tail = text.substr(colon + 1);
    const size_t plus = head.find("+iconic");
    if (plus != std::string::npos) {
        spec.iconic = true;
        head.erase(plus, 7);
    }
    const size_t at = head.find('@');
    if (at != std::string::npos) {
        spec.parent = atoi(head.c_str() + at + 1);
        if (spec.parent < 0 || static_cast<size_t>(spec.parent) >= index)
            return false;
        head.erase(at);
    }
    spec.kind = head;
    const size_t titleAt = tail.find(':');
    spec.className = tail.substr(0, titleAt);
    if (titleAt != std::string::npos)
        spec.title = tail.substr(titleAt + 1);
    if (spec.kind == "child" && spec.parent < 0)
        return false;
    return !spec.className.empty() &&
           (spec.kind == "top" || spec.kind == "child" || spec.kind == "owned");
}

std::vector<HWND> windows;
std::string events;

void recordEvent(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    size_t index = 0;
    while (index < windows.size() && windows[index] != window)
        ++index;
    if (index == windows.size())
        return;
    if (message == WM_ACTIVATE && LOWORD(wParam) != WA_INACTIVE)
        events += "front=" + std::to_string(index) + "\n";
    if (message >= WM_LBUTTONDOWN && message <= WM_MBUTTONDBLCLK)
        events += postedMessageLine({index, message, wParam, static_cast<int64_t>(lParam)}) + "\n";
}

bool recording = false;

LRESULT CALLBACK standInWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (recording)
        recordEvent(window, message, wParam, lParam);
    return DefWindowProcA(window, message, wParam, lParam);
}

bool createWindows(const std::vector<MayaWindowSpec>& specs) {
    HINSTANCE instance = GetModuleHandleA(nullptr);
    std::set<std::string> registered;
    auto registerClass = [&](const std::string& name) {
        if (!registered.insert(name).second)
            return;
        WNDCLASSA windowClass = {};
        windowClass.lpfnWndProc = standInWindowProc;
        windowClass.hInstance = instance;
        windowClass.lpszClassName = name.c_str();
        RegisterClassA(&windowClass);
    };
    registerClass("QevMayaStandInOwner");
    HWND owner = CreateWindowExA(0, "QevMayaStandInOwner", "owner", WS_POPUP, 0, 0, 10, 10, nullptr,
                                 nullptr, instance, nullptr);
    for (const MayaWindowSpec& spec : specs) {
        registerClass(spec.className);
        HWND parent = spec.parent >= 0 ? windows[spec.parent] : nullptr;
        DWORD style = WS_OVERLAPPEDWINDOW | WS_VISIBLE;
        if (spec.kind == "child")
            style = WS_CHILD | WS_VISIBLE;
        else if (spec.kind == "owned")
            style = WS_POPUP | WS_VISIBLE;
        if (spec.kind == "owned" && !parent)
            parent = owner;
        HWND window = CreateWindowExA(0, spec.className.c_str(), spec.title.c_str(), style, 0, 0,
                                      200, 100, parent, nullptr, instance, nullptr);
        if (!window)
            return false;
        if (spec.iconic)
            ShowWindow(window, SW_SHOWMINNOACTIVE);
        windows.push_back(window);
    }
    return true;
}

void takeWaitingMessages() {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageA(&message);
}

int serve(const std::string& name, const std::string& recordPath) {
    bool hung = false;
    std::vector<MayaWindowSpec> specs;
    for (int i = 3; i < __argc; ++i) {
        if (std::string(__argv[i]) == "hung") {
            hung = true;
            continue;
        }
        MayaWindowSpec spec;
        if (!parseSpec(__argv[i], spec, specs.size()))
            return 2;
        specs.push_back(spec);
    }
    HANDLE stop = CreateEventA(nullptr, TRUE, FALSE, (name + ".stop").c_str());
    HANDLE ready = CreateEventA(nullptr, TRUE, FALSE, (name + ".ready").c_str());
    if (!stop || !ready || !createWindows(specs))
        return 3;
    takeWaitingMessages();
    recording = true;
    SetEvent(ready);
    const DWORD deadline = GetTickCount() + 120000;
    if (hung) {
        WaitForSingleObject(stop, 120000);
    } else {
        // Sent messages arrive while the thread waits here too.
        while (MsgWaitForMultipleObjects(1, &stop, FALSE, 100, QS_ALLINPUT) != WAIT_OBJECT_0 &&
               static_cast<int>(deadline - GetTickCount()) > 0)
            takeWaitingMessages();
    }
    takeWaitingMessages();
    recording = false;
    std::string record = "stopped\n" + events;
    for (size_t i = 0; i < windows.size(); ++i)
        if (IsIconic(windows[i]))
            record += "iconic=" + std::to_string(i) + "\n";
    return writeFileWhole(recordPath, record) ? 0 : 4;
}

} // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    // StandInProcess names its stand-ins "QevStandIn-...": nothing the
    // program under test passes looks like that.
    if (__argc >= 3 && std::string(__argv[1]).rfind("QevStandIn-", 0) == 0)
        return serve(__argv[1], __argv[2]);
    return writeFileWhole(ownExePath() + ".record.txt", launchRecord()) ? 0 : 2;
}
