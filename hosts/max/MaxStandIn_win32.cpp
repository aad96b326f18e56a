// A stand-in for 3ds Max with the bridge's side script, installed as
// "3dsmax.exe". However it is started, it becomes the running 3ds Max:
//  - a top-level window of class "3DSMAX" on the main thread, whose key
//    messages it records;
//  - the side script's receiver, an unowned top-level window titled
//    "AD_EventReceiver_Window", on a thread of its own. A click on it
//    (WM_LBUTTONDOWN) reads "comA2M.dat", imports every object it names
//    (the OBJ, Y up made Z up, quads split into two triangles with the
//    diagonal hidden), plays the artist (every vertex +1 on Z), writes
//    "<entry>.xmax" back with the map records it was sent, lists the entries
//    in "Qev_ObjectList.txt" and starts "QevmarkFromMax UseObjectList".
// WM_CLOSE on the main window ends it.
//
// "<its own path>.plan.txt" (key=value lines, every key optional):
//   receiverDelay=MS   the receiver appears this much later
//   hang=main|receiver|both   that thread makes its window and then takes
//                      no message for two minutes (the process then ends)
//   busy=MS            the receiver takes this long before each message
//   import=0           a click only records the commands
//   mainWindow=0       no "3DSMAX" window: a 3ds Max still starting up
// Every event goes to "<its own path>.record.txt", rewritten whole:
//   start=<command line>   show=<n>
//   main=up   receiver=up
//   commandFile=appeared tick=<ms>     (polled every 2 ms)
//   key=<down|up> vk=<n> lparam=<hex> tick=<message time>
//   click=<n> tick=<message time>
//   command=<text>                     (each NUL-ended command of the file)
//   import=<entry> faces=<n> triangles=<n> ms=<ms>[ error=<why>]
//   xmax=<path> bytes=<n> ms=<ms> peak_working_set=<bytes>   or   xmax=<path> error=<why>
//   return=<started|failed>
//   done=<click n>
#include "AtomicFile.h"
#include "Clock.h"
#include "EventRecord.h"
#include "LaunchRecord.h"
#include "MaxScene.h"

#include <windows.h>

#include <psapi.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

const char* const kRoot = "C:\\Users\\Public\\Marovek";
const std::string kCommandFile = std::string(kRoot) + "\\QevApps\\Max\\comA2M.dat";
const std::string kObjectList = std::string(kRoot) + "\\Qevmark\\Qev_ObjectList.txt";
const std::string kReturnProgram = std::string(kRoot) + "\\QevApps\\Max\\QevmarkFromMax.exe";
const DWORD kHangMs = 120000;

struct Plan {
    int receiverDelayMs = 0;
    bool hangMain = false;
    bool hangReceiver = false;
    int busyMs = 0;
    bool import = true;
    bool mainWindow = true;
};

std::string readWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

Plan readPlan(const std::string& path) {
    Plan plan;
    std::istringstream lines(readWhole(path));
    std::string line;
    while (std::getline(lines, line)) {
        const size_t equals = line.find('=');
        if (equals == std::string::npos)
            continue;
        const std::string key = line.substr(0, equals);
        const std::string value = line.substr(equals + 1, line.find_last_not_of("\r") - equals);
        if (key == "receiverDelay")
            plan.receiverDelayMs = atoi(value.c_str());
        else if (key == "hang") {
            plan.hangMain = value == "main" || value == "both";
            plan.hangReceiver = value == "receiver" || value == "both";
        } else if (key == "busy")
            plan.busyMs = atoi(value.c_str());
        else if (key == "import")
            plan.import = value != "0";
        else if (key == "mainWindow")
            plan.mainWindow = value != "0";
    }
    return plan;
}

// --- The record, shared by the threads

EventRecord g_record;

void record(std::string line) {
    g_record.add(std::move(line));
}

bool fileExists(const std::string& path) {
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// --- The side script

struct ImportCommand {
    std::string entry;
    std::string objPath;
};

// "[importobj][<entry>][<obj path>]" each ended by a NUL.
std::vector<ImportCommand> readCommands(const std::string& bytes) {
    std::vector<ImportCommand> commands;
    size_t start = 0;
    while (start < bytes.size()) {
        size_t end = bytes.find('\0', start);
        if (end == std::string::npos)
            end = bytes.size();
        const std::string text = bytes.substr(start, end - start);
        record("command=" + text);
        const std::string head = "[importobj][";
        const size_t middle = text.find("][", head.size());
        if (text.compare(0, head.size(), head) == 0 && middle != std::string::npos &&
            text.back() == ']')
            commands.push_back({text.substr(head.size(), middle - head.size()),
                                text.substr(middle + 2, text.size() - middle - 3)});
        start = end + 1;
    }
    return commands;
}

// The object comes back to where it was sent from: "<entry>.xmax", with the
// map records of the file that was sent beside its OBJ.
bool importAndReturn(const ImportCommand& command) {
    const int64_t start = clockMs();
    MaxTriMesh mesh;
    std::string error;
    size_t faces = 0;
    {
        LayerMesh layer;
        if (readLayerObj(command.objPath, layer, error)) {
            faces = layer.faceCount();
            importObjAsMax(layer, mesh, error);
        }
    }
    record("import=" + command.entry + " faces=" + std::to_string(faces) +
           " triangles=" + std::to_string(mesh.triangleCount()) + " ms=" + msSince(start) +
           (error.empty() ? "" : " error=" + error));
    if (!error.empty())
        return false;
    moveUp(mesh);
    const std::string sentMaps = command.objPath.substr(0, command.objPath.size() - 4) + ".xmax";
    mesh.mapRecords = readWhole(sentMaps);
    const std::string path = command.entry + ".xmax";
    const int64_t writeStart = clockMs();
    if (!writeXMax(path, mesh)) {
        record("xmax=" + path + " error=cannot write");
        return false;
    }
    WIN32_FILE_ATTRIBUTE_DATA data = {};
    GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data);
    const uint64_t size = (uint64_t(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    record("xmax=" + path + " bytes=" + std::to_string(size) + " ms=" + msSince(writeStart) +
           " peak_working_set=" + std::to_string(peakWorkingSet()));
    return true;
}

bool startReturn() {
    std::string line = "\"" + kReturnProgram + "\" UseObjectList";
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    if (!CreateProcessA(kReturnProgram.c_str(), &line[0], nullptr, nullptr, FALSE, 0, nullptr,
                        nullptr, &startup, &process))
        return false;
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return true;
}

void handleClick(int click, bool import) {
    const std::vector<ImportCommand> commands = readCommands(readWhole(kCommandFile));
    if (import) {
        std::string list;
        for (const ImportCommand& command : commands) {
            bool returned = false;
            try {
                returned = importAndReturn(command);
            } catch (...) {
                record("import=" + command.entry + " error=out of memory");
            }
            if (returned)
                list += command.entry + "\r\n";
        }
        if (!list.empty()) {
            AtomicFileWriter file(kObjectList.c_str());
            const bool listed = file.write(list.data(), list.size()) && file.commit();
            record(std::string("return=") + (listed && startReturn() ? "started" : "failed"));
        }
    }
    record("done=" + std::to_string(click));
}

// --- Windows

Plan g_plan;
int g_clicks = 0;
HWND g_main = nullptr;

std::string hex(uint64_t value) {
    char text[24];
    snprintf(text, sizeof text, "0x%llX", static_cast<unsigned long long>(value));
    return text;
}

LRESULT CALLBACK mainWindow(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_KEYDOWN:
    case WM_KEYUP:
        record(std::string("key=") + (message == WM_KEYDOWN ? "down" : "up") +
               " vk=" + std::to_string(wParam) + " lparam=" + hex(uint64_t(lParam) & 0xFFFFFFFFu) +
               " tick=" + std::to_string(GetMessageTime()));
        return 0;
    case WM_CLOSE:
        DestroyWindow(window);
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

LRESULT CALLBACK receiverWindow(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (g_plan.busyMs > 0)
        Sleep(g_plan.busyMs);
    if (message == WM_LBUTTONDOWN) {
        const int click = ++g_clicks;
        record("click=" + std::to_string(click) + " tick=" + std::to_string(GetMessageTime()));
        handleClick(click, g_plan.import);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

HWND makeWindow(const char* className, const char* title, WNDPROC procedure) {
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = className;
    RegisterClassA(&windowClass);
    return CreateWindowExA(0, className, title, WS_POPUP, 0, 0, 100, 100, nullptr, nullptr,
                           GetModuleHandleA(nullptr), nullptr);
}

void pumpMessages() {
    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}

void receiverThread() {
    if (g_plan.receiverDelayMs > 0)
        Sleep(g_plan.receiverDelayMs);
    if (!makeWindow("QevMaxReceiver", "AD_EventReceiver_Window", receiverWindow)) {
        record("receiver=failed");
        return;
    }
    record("receiver=up");
    if (g_plan.hangReceiver) {
        Sleep(kHangMs);
        ExitProcess(0);
    }
    pumpMessages();
}

// The moment "comA2M.dat" appears, on the clock that stamps messages.
void watchCommandFile() {
    bool present = fileExists(kCommandFile);
    for (;;) {
        const bool now = fileExists(kCommandFile);
        if (now && !present)
            record("commandFile=appeared tick=" + std::to_string(GetTickCount()));
        present = now;
        Sleep(2);
    }
}

int run() {
    const std::string self = ownExePath();
    g_record.open(self + ".record.txt");
    g_plan = readPlan(self + ".plan.txt");
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    GetStartupInfoA(&startup);
    const int show = (startup.dwFlags & STARTF_USESHOWWINDOW) ? startup.wShowWindow : -1;
    record(std::string("start=") + GetCommandLineA());
    record("show=" + std::to_string(show));
    if (g_plan.mainWindow) {
        g_main = makeWindow("3DSMAX", "Autodesk 3ds Max", mainWindow);
        if (!g_main)
            return 1;
        record("main=up");
    }
    std::thread(watchCommandFile).detach();
    std::thread(receiverThread).detach();
    if (!g_plan.mainWindow) {
        Sleep(kHangMs);
        return 0;
    }
    if (g_plan.hangMain) {
        Sleep(kHangMs);
        return 0;
    }
    pumpMessages();
    return 0;
}

} // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX | SEM_NOGPFAULTERRORBOX);
    try {
        ExitProcess(static_cast<UINT>(run()));
    } catch (...) {
        ExitProcess(1);
    }
}
