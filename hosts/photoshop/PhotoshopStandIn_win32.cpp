// A stand-in for Photoshop on the road from Ardune and back: it plays both
// Photoshop and the artist. Installed as Photoshop.exe with the plug-in in
// "<its folder>\Plug-ins\Qev\".
//  - Started bare, it becomes the running Photoshop: a top-level window of
//    class "Photoshop" and its message loop, until WM_CLOSE. A bare start
//    while that instance runs just exits.
//  - Started with a script path (the command line after the program, its
//    double quotes removed), it hands the launch to the running instance
//    (WM_COPYDATA) and exits, or becomes the instance itself.
//  - The instance handles a script on its window thread: every 3D layer it
//    names is read from its OBJ, "painted", and the plug-in's action is run
//    on it through the Photoshop host, whose export writes the layer
//    triangulated with a painted texture.
// Every event goes to "<its own path>.record.txt", rewritten whole:
//   start=<command line>  cwd=<folder>  show=<n>      (own start, hand-overs)
//   script=<path>
//   layer=<name> obj=<path> faces=<n> vertices=<n> read_ms=<ms>[ error=<why>]
//   export=<path> triangles=<n> ms=<ms>   or   export=<path> skipped=<why>
//   action=<entry result> ms=<ms> peak_working_set=<bytes>
//          [plugin_peak_working_set=<bytes>]                or   action=missing
// peak_working_set is the process's peak; plugin_peak_working_set the
// largest working set seen from the end of the export to the end of the
// action (the plug-in's own peak with what the stand-in still holds), which
// the process's peak hides when reading the layer took more.
//   error=<why>                                    (an unreadable script)
//   done=<script path>
// No message box; every wait is bounded.
#include "AtomicFile.h"
#include "Clock.h"
#include "EventRecord.h"
#include "PhotoshopHost.h"
#include "PluginLibrary.h"
#include "StandInExport.h"
#include "StandInScript.h"

#include <windows.h>

#include <psapi.h>
#include <shlwapi.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <new>
#include <string>
#include <thread>

namespace {

const char* const kClassName = "Photoshop";
const UINT kHandleScripts = WM_APP + 1;
const ULONG_PTR kLaunchTag = 0x51505331; // "QPS1": a launch handed over
const DWORD kHandOverTimeoutMs = 30000;
const DWORD kStartLockTimeoutMs = 10000;
#ifdef _WIN64
const char* const kPlugInFile = "Plug-ins\\Qev\\QevPlugIn64.8li";
#else
const char* const kPlugInFile = "Plug-ins\\Qev\\QevPlugIn.8li";
#endif

struct Launch {
    std::string commandLine;
    std::string folder;
    int show = -1;
    std::string script;
};

// --- The record

EventRecord g_record;

void record(std::string line) {
    g_record.add(std::move(line));
}

void recordLaunch(const Launch& launch) {
    record("start=" + launch.commandLine);
    record("cwd=" + launch.folder);
    record("show=" + std::to_string(launch.show));
}

// --- This process

std::string selfPath() {
    char path[MAX_PATH];
    const DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
    return std::string(path, n);
}

// The command line after the program, every double quote removed and the
// blanks at both ends trimmed.
std::string scriptArgument(const char* line) {
    std::string script;
    for (const char* p = PathGetArgsA(line); *p; ++p)
        if (*p != '"')
            script += *p;
    const size_t first = script.find_first_not_of(" \t");
    const size_t last = script.find_last_not_of(" \t");
    return first == std::string::npos ? std::string() : script.substr(first, last - first + 1);
}

Launch thisLaunch() {
    Launch launch;
    launch.commandLine = GetCommandLineA();
    char folder[MAX_PATH] = "";
    GetCurrentDirectoryA(MAX_PATH, folder);
    launch.folder = folder;
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    GetStartupInfoA(&startup);
    launch.show = (startup.dwFlags & STARTF_USESHOWWINDOW) ? startup.wShowWindow : -1;
    launch.script = scriptArgument(launch.commandLine.c_str());
    return launch;
}

// --- The running instance

bool samePath(std::string a, std::string b) {
    for (std::string* s : {&a, &b})
        for (char& c : *s)
            c = c == '/' ? '\\' : (c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c);
    return a == b;
}

std::string processImage(DWORD processId) {
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId);
    if (!process)
        return std::string();
    char path[MAX_PATH] = "";
    DWORD size = MAX_PATH;
    const BOOL ok = QueryFullProcessImageNameA(process, 0, path, &size);
    CloseHandle(process);
    return ok ? std::string(path, size) : std::string();
}

struct InstanceSearch {
    std::string self;
    HWND found = nullptr;
};

BOOL CALLBACK findInstance(HWND window, LPARAM param) {
    auto* search = reinterpret_cast<InstanceSearch*>(param);
    char className[256] = "";
    GetClassNameA(window, className, sizeof className);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (strcmp(className, kClassName) != 0 || owner == GetCurrentProcessId() ||
        !samePath(processImage(owner), search->self))
        return TRUE;
    search->found = window;
    return FALSE;
}

HWND runningInstance(const std::string& self) {
    InstanceSearch search{self};
    EnumWindows(findInstance, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// The launch as NUL-ended fields: command line, folder, show, script.
std::string packLaunch(const Launch& launch) {
    return launch.commandLine + '\0' + launch.folder + '\0' + std::to_string(launch.show) + '\0' +
           launch.script + '\0';
}

bool unpackLaunch(const COPYDATASTRUCT& data, Launch& launch) {
    if (data.dwData != kLaunchTag || !data.lpData || data.cbData == 0)
        return false;
    const std::string bytes(static_cast<const char*>(data.lpData), data.cbData);
    std::string fields[4];
    size_t start = 0;
    for (std::string& field : fields) {
        const size_t end = bytes.find('\0', start);
        if (end == std::string::npos)
            return false;
        field = bytes.substr(start, end - start);
        start = end + 1;
    }
    if (start != bytes.size())
        return false;
    launch.commandLine = fields[0];
    launch.folder = fields[1];
    launch.show = atoi(fields[2].c_str());
    launch.script = fields[3];
    return true;
}

bool handOver(HWND instance, const Launch& launch) {
    const std::string bytes = packLaunch(launch);
    COPYDATASTRUCT data = {kLaunchTag, static_cast<DWORD>(bytes.size()),
                           const_cast<char*>(bytes.data())};
    DWORD_PTR answer = 0;
    return SendMessageTimeoutA(instance, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data),
                               SMTO_BLOCK | SMTO_ABORTIFHUNG, kHandOverTimeoutMs, &answer) != 0 &&
           answer == TRUE;
}

// --- The artist at work

// The largest working set of this process between start() and finish(),
// polled every millisecond: a huge mesh is held for far longer than that.
class WorkingSetWatch {
  public:
    WorkingSetWatch() = default;
    WorkingSetWatch(const WorkingSetWatch&) = delete;
    WorkingSetWatch& operator=(const WorkingSetWatch&) = delete;
    ~WorkingSetWatch() { finish(); }

    void start() {
        if (thread_.joinable())
            return;
        thread_ = std::thread([this] {
            while (!stopping_) {
                sample();
                Sleep(1);
            }
            sample();
        });
    }
    bool started() const { return thread_.joinable(); }
    uint64_t finish() {
        if (thread_.joinable()) {
            stopping_ = true;
            thread_.join();
        }
        return peak_;
    }

  private:
    void sample() {
        PROCESS_MEMORY_COUNTERS counters = {};
        counters.cb = sizeof counters;
        if (GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters))
            peak_ = std::max<uint64_t>(peak_, counters.WorkingSetSize);
    }

    std::atomic<bool> stopping_{false};
    uint64_t peak_ = 0; // the thread's alone until it is joined
    std::thread thread_;
};

// A 3D layer as the stand-in holds it: its mesh, or why it has none.
struct Layer {
    std::string name;
    LayerMesh mesh;
    bool is3D = false;
    std::string why;
};

// Photoshop's OBJ export of the layer, at the path the plug-in gives. The
// mesh is released once written, so the plug-in's own import of a huge
// export does not come on top of it. Called from inside the plug-in:
// nothing may escape.
void exportLayer(const std::string& objPath, Layer& layer) noexcept {
    try {
        if (!layer.is3D) {
            record("export=" + objPath + " skipped=" + layer.why);
            return;
        }
        const int64_t start = clockMs();
        uint64_t triangles = 0;
        std::string why;
        if (writeTriangulatedExport(layer.mesh, objPath, layer.name, triangles, why))
            record("export=" + objPath + " triangles=" + std::to_string(triangles) +
                   " ms=" + msSince(start));
        else
            record("export=" + objPath + " skipped=" + why);
    } catch (...) {
        record("export=" + objPath + " skipped=out of memory");
    }
    layer.mesh = LayerMesh();
    layer.is3D = false;
    layer.why = "already exported";
}

// Once the layer's export is written and its mesh released, what the process
// holds is the plug-in's.
void exportAndWatch(const std::string& objPath, Layer& layer, WorkingSetWatch& watch) noexcept {
    exportLayer(objPath, layer);
    try {
        watch.start();
    } catch (...) {
        // no thread: the plug-in's peak goes unmeasured
    }
}

// The artist runs the plug-in's action on the layer.
void runAction(Layer& layer) {
    PhotoshopHost host; // outlives the module, which gives its suites back at unload
    host.layerName = layer.name;
    WorkingSetWatch watch;
    host.exportFiles.writer = [&layer, &watch](const std::string& objPath) {
        exportAndWatch(objPath, layer, watch);
    };
    PluginLibrary plugIn(hostFolder() + kPlugInFile);
    const PsAutomationEntry entry = plugIn.entry("QevPluginMain");
    if (!entry) {
        record("action=missing");
        return;
    }
    const int64_t start = clockMs();
    const PsError result = host.call(entry, "PS Photoshop", "Do It");
    const bool watched = watch.started();
    const uint64_t pluginPeak = watch.finish();
    record("action=" + std::to_string(result) + " ms=" + msSince(start) +
           " peak_working_set=" + std::to_string(peakWorkingSet()) +
           (watched ? " plugin_peak_working_set=" + std::to_string(pluginPeak) : std::string()));
}

// The script's 3D layer is made from its OBJ, painted (the export gives the
// paint), and the action is run on it.
void handleLayer(const ScriptLayer& scriptLayer) {
    Layer layer;
    layer.name = scriptLayer.name;
    const int64_t start = clockMs();
    try {
        layer.is3D = readLayerObj(scriptLayer.objPath, layer.mesh, layer.why);
    } catch (const std::bad_alloc&) {
        layer.why = "out of memory";
    }
    if (!layer.is3D)
        layer.mesh = LayerMesh();
    record("layer=" + layer.name + " obj=" + scriptLayer.objPath +
           " faces=" + std::to_string(layer.mesh.faceCount()) +
           " vertices=" + std::to_string(layer.mesh.vertexCount()) + " read_ms=" + msSince(start) +
           (layer.is3D ? std::string() : " error=" + layer.why));
    runAction(layer);
}

void handleScript(const std::string& scriptPath) {
    record("script=" + scriptPath);
    std::string script;
    if (readScriptFile(scriptPath, script))
        for (const ScriptLayer& layer : parseLoad3DMeshScript(script))
            handleLayer(layer);
    else
        record("error=cannot read the script");
    record("done=" + scriptPath);
}

std::deque<std::string> g_scripts;
bool g_handling = false;

// Drains the queue; a script handed over meanwhile joins it.
void handleScripts() {
    if (g_handling)
        return;
    g_handling = true;
    while (!g_scripts.empty()) {
        const std::string script = g_scripts.front();
        g_scripts.pop_front();
        try {
            handleScript(script);
        } catch (...) {
            record("error=out of memory");
            record("done=" + script);
        }
    }
    g_handling = false;
}

// Handled after the sender has its answer, never inside its WM_COPYDATA.
void queueScript(HWND window, const std::string& script) {
    g_scripts.push_back(script);
    PostMessageA(window, kHandleScripts, 0, 0);
}

LRESULT CALLBACK photoshopWindow(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_COPYDATA: {
        Launch launch;
        if (!unpackLaunch(*reinterpret_cast<const COPYDATASTRUCT*>(lParam), launch))
            return FALSE;
        recordLaunch(launch);
        if (!launch.script.empty())
            queueScript(window, launch.script);
        return TRUE;
    }
    case kHandleScripts:
        handleScripts();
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

HWND createPhotoshopWindow() {
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = photoshopWindow;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = kClassName;
    RegisterClassA(&windowClass);
    return CreateWindowExA(0, kClassName, "Photoshop", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr,
                           GetModuleHandleA(nullptr), nullptr);
}

// Two starts at once must not both become the running instance.
class StartLock {
  public:
    StartLock() : mutex_(CreateMutexA(nullptr, FALSE, "QevPhotoshopStandIn.start")) {
        if (mutex_)
            held_ = WaitForSingleObject(mutex_, kStartLockTimeoutMs) != WAIT_TIMEOUT;
    }
    ~StartLock() { release(); }
    void release() {
        if (held_)
            ReleaseMutex(mutex_);
        held_ = false;
        if (mutex_)
            CloseHandle(mutex_);
        mutex_ = nullptr;
    }

  private:
    HANDLE mutex_;
    bool held_ = false;
};

int run() {
    const std::string self = selfPath();
    const Launch launch = thisLaunch();
    StartLock lock;
    if (HWND instance = runningInstance(self))
        return launch.script.empty() || handOver(instance, launch) ? 0 : 1;
    HWND window = createPhotoshopWindow();
    lock.release();
    if (!window)
        return 1;
    g_record.open(self + ".record.txt");
    recordLaunch(launch);
    if (!launch.script.empty())
        queueScript(window, launch.script);
    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    return 0;
}

} // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX | SEM_NOGPFAULTERRORBOX);
    try {
        return run();
    } catch (...) {
        return 1;
    }
}
