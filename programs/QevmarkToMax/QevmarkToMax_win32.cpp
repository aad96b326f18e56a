// 3ds Max's send command, started by the core library once Ardune has
// written each object as a mesh file and listed it. It writes every listed
// object as OBJ (+ MTL for its polygroups) with a ".xmax" file of its map
// names, makes sure the configured 3ds Max runs with the receiver window of
// its side script, writes one import command per object into "comA2M.dat"
// and clicks the receiver. No log, nothing shown; the exit code is always 0.
//
// Nothing here may hang on 3ds Max: window titles are read without sending
// a message, the click is posted, and every wait is bounded.
#include "AppLauncher.h"
#include "AtomicFile.h"
#include "Clock.h"
#include "FixUps.h"
#include "MaxCommands.h"
#include "ObjectList.h"
#include "ProcessServer.h"
#include "TargetAppSettings.h"
#include "io/ObjWriter.h"
#include "scene/QevMesh.h"

#include <windows.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

const char* const kMaxWindowClass = "3DSMAX";
const char* const kComWindowTitle = "AD_EventReceiver_Window";
const int64_t kMaxStartTimeoutMs = 180000;
const int64_t kComWindowTimeoutMs = 180000;
const int64_t kCommandFileTimeoutMs = 200;
// Show state 10: as the program's own start-up asks for it.
const WORD kShowDefault = SW_SHOWDEFAULT;

int64_t g_programStart = 0;
// The 3ds Max process: 0 when unknown. Written before every enumeration that
// reads it.
uint32_t g_maxProcessId = 0;
// The process this run started, followed while it lives: a second 3ds Max
// elsewhere on the path never stands in for it.
HANDLE g_startedMax = nullptr;

struct SentObjects {
    std::vector<std::string> entries;
    std::vector<std::string> objPaths; // parallel to entries
};

bool processAlive(HANDLE process) {
    return process && WaitForSingleObject(process, 0) == WAIT_TIMEOUT;
}

// The process the waits follow: the one this run started while it lives
// (a launcher that hands over and ends leaves the search by path).
void refreshMaxProcessId() {
    if (processAlive(g_startedMax)) {
        g_maxProcessId = GetProcessId(g_startedMax);
        return;
    }
    g_maxProcessId = MVProcessServer::findRunningProcessID(targetAppSettings().appExePath);
}

bool isOwnTopLevel(HWND window) {
    if (g_maxProcessId == 0 || GetParent(window))
        return false;
    DWORD processId = 0;
    GetWindowThreadProcessId(window, &processId);
    return processId == g_maxProcessId;
}

// The body of both callbacks: takes the first top-level window of the Max
// process whose name, as read (class or title), is exactly the wanted one.
BOOL takeNamedWindow(HWND window, LPARAM param, int(WINAPI* readName)(HWND, LPSTR, int),
                     const char* wanted) {
    if (!isOwnTopLevel(window))
        return TRUE;
    char name[256] = "";
    readName(window, name, sizeof name);
    if (strcmp(name, wanted) != 0)
        return TRUE;
    *reinterpret_cast<HWND*>(param) = window;
    return FALSE;
}

} // namespace

// 3ds Max's main window: class "3DSMAX" exactly, of the Max process.
BOOL CALLBACK maxWindowEnumProc(HWND window, LPARAM param) {
    return takeNamedWindow(window, param, GetClassNameA, kMaxWindowClass);
}

// The side script's receiver: title "AD_EventReceiver_Window" exactly. The
// title is read by GetWindowTextA, which sends nothing to another process,
// so a hung 3ds Max cannot hold the search.
BOOL CALLBACK comWindowEnumProc(HWND window, LPARAM param) {
    return takeNamedWindow(window, param, GetWindowTextA, kComWindowTitle);
}

namespace QevServer {

HWND get3DSMaxHwnd() {
    HWND found = nullptr;
    EnumDesktopWindows(nullptr, maxWindowEnumProc, reinterpret_cast<LPARAM>(&found));
    return found;
}

HWND getComWindow() {
    HWND found = nullptr;
    EnumDesktopWindows(nullptr, comWindowEnumProc, reinterpret_cast<LPARAM>(&found));
    return found;
}

// A Max process without its main window yet counts as not running.
bool is3DSMaxRunning() {
    g_maxProcessId = MVProcessServer::findRunningProcessID(targetAppSettings().appExePath);
    return g_maxProcessId != 0 && get3DSMaxHwnd() != nullptr;
}

// The path is the program to run, never a command line split at its first
// blank; a failed start ends the road at once.
bool launch3DSMax() {
    g_maxProcessId = 0;
    const TextString& path = targetAppSettings().appExePath;
    if (path.isEmpty())
        return false;
    std::string commandLine = std::string("\"") + path.text() + "\"";
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = kShowDefault;
    PROCESS_INFORMATION process = {};
    if (!CreateProcessA(path.text(), &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process))
        return false;
    CloseHandle(process.hThread);
    g_startedMax = process.hProcess;
    const int64_t deadline = clockMs() + kMaxStartTimeoutMs;
    for (;;) {
        refreshMaxProcessId();
        if (g_maxProcessId != 0)
            return true;
        if (clockMs() >= deadline)
            return false;
        Sleep(100);
    }
}

bool wait3DSMaxIsLaunched() {
    const int64_t deadline = clockMs() + kComWindowTimeoutMs;
    for (;;) {
        refreshMaxProcessId();
        if (getComWindow())
            return true;
        if (clockMs() >= deadline)
            return false;
        Sleep(200);
    }
}

// Raises 3ds Max and posts a Ctrl press, which wakes a 3ds Max that idles.
// Posted, so a hung 3ds Max keeps them queued and never holds the sender.
bool switchTo3DS() {
    HWND window = get3DSMaxHwnd();
    if (!window)
        return false;
    bringToFront(window);
    PostMessageA(window, WM_KEYDOWN, VK_CONTROL, 0);
    PostMessageA(window, WM_KEYUP, VK_CONTROL, static_cast<LPARAM>(0xC0000000u));
    bringToFront(window);
    return true;
}

} // namespace QevServer

namespace {

// The command file replaced whole: the script never reads half a run's
// commands. Retried for a short while, as a script still reading the last
// delivery may hold it.
bool writeCommandFile(const std::string& bytes) {
    const TextString& path = targetAppSettings().commandFile;
    if (path.isEmpty())
        return false;
    const int64_t start = clockMs();
    for (;;) {
        AtomicFileWriter file(path);
        if (file.isOpen() && file.write(bytes.data(), bytes.size()) && file.commit())
            return true;
        if (clockMs() >= start + kCommandFileTimeoutMs)
            return false;
        Sleep(10);
    }
}

} // namespace

// Writes the commands, each ended by a NUL, and clicks the receiver. The
// click is posted: the script reads the file after the sender has gone.
bool postMaxCommands(const std::vector<std::string>& commands) {
    if (commands.empty())
        return false;
    if (!writeCommandFile(commandFileBytes(commands)))
        return false;
    refreshMaxProcessId();
    HWND receiver = QevServer::getComWindow();
    return receiver && PostMessageA(receiver, WM_LBUTTONDOWN, 0, 0);
}

namespace QevServer {

int importMeshInMax(const std::vector<std::string>& entries,
                    const std::vector<std::string>& objPaths) {
    std::vector<std::string> commands;
    for (size_t i = 0; i < entries.size(); ++i)
        commands.push_back(importCommand(entries[i], objPaths[i]));
    return postMaxCommands(commands) ? 0 : 1;
}

} // namespace QevServer

namespace {

bool anyFileOf(const std::string& base) {
    for (const char* extension : {".obj", ".mtl", ".xmax"})
        if (GetFileAttributesA((base + extension).c_str()) != INVALID_FILE_ATTRIBUTES)
            return true;
    return false;
}

// Milliseconds since the start, moved on while any file of that name is
// there: an earlier run, or "Cube1" at 5 ms beside "Cube" at 15 ms, would
// otherwise give a name that 3ds Max already has another object under.
std::string freeStamp(const std::string& entry) {
    int64_t stamp = clockMs() - g_programStart;
    while (anyFileOf(entry + std::to_string(stamp)))
        ++stamp;
    return std::to_string(stamp);
}

// One object to OBJ, MTL and ".xmax"; false (nothing to import) when its
// mesh does not load or its OBJ is not written whole.
bool sendOneObject(const std::string& entry, SentObjects& sent) {
    auto mesh = std::make_unique<MVQevMesh>();
    if (!mesh->loadFromQevFile((entry + ".qev").c_str()))
        return false;
    flipTextureV(mesh->cornerUVs);
    flipTextureV(mesh->uvTable);
    const std::string base = entry + freeStamp(entry);
    if (!saveToObjFile(*mesh, (base + ".obj").c_str(), true, false, false, false, false))
        return false;
    saveMapNames(*mesh, (base + ".xmax").c_str());
    sent.entries.push_back(entry);
    sent.objPaths.push_back(base + ".obj");
    return true;
}

} // namespace

// 0 commands delivered, 1 not delivered, 2 no object converted.
int sendObjectsToMax() {
    ObjectEntries entries;
    readObjectList(targetAppSettings().objectListFile, entries);
    const bool running = QevServer::is3DSMaxRunning();
    SentObjects sent;
    for (const TextString& entry : entries) {
        // One object that cannot be had (memory, a bad file) loses no other.
        try {
            sendOneObject(entry.text(), sent);
        } catch (...) {
        }
    }
    if (sent.objPaths.empty())
        return 2;
    if (running) {
        if (!QevServer::wait3DSMaxIsLaunched())
            return 1;
        QevServer::switchTo3DS();
        return QevServer::importMeshInMax(sent.entries, sent.objPaths);
    }
    // A freshly started 3ds Max gets no key: its side script is waiting.
    if (!QevServer::launch3DSMax() || !QevServer::wait3DSMaxIsLaunched())
        return 1;
    return QevServer::importMeshInMax(sent.entries, sent.objPaths);
}

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    g_programStart = clockMs();
    try {
        loadMaxSettings();
        sendObjectsToMax();
    } catch (...) {
    }
    if (g_startedMax)
        CloseHandle(g_startedMax);
    return 0;
}
