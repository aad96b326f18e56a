// The Ardune stand-in. Installed as "Ardune.exe", it runs in one of three ways:
//  - "--round-trip --faces N --photoshop <path> [--photoshop-running]
//    [--timeout <seconds>]", or "--round-trip --faces N --max <path> [--timeout <seconds>]" for the
//    3ds Max road: the running Ardune. It loads QevDLL.dll from the tree, locates and
//    installs each application as Ardune's set-up does ("LOCATE_COMMAND", QevAppInstall,
//    QevAppIsInstalled; one line each), checks that the located application is the one given, sends
//    a generated sculpt to Photoshop through the library's exports, waits for the way back
//    (QevmarkFromApp and the plug-in start Ardune with their scripts), takes the object back as
//    Ardune's return script would and checks it. Photoshop is started by the road itself unless it
//    was asked to run before (--photoshop-running). One line per step; exit code 0 when every check
//    held. "--round-trip --faces N --modo <path> [--timeout <seconds>]" runs the Modo road instead:
//    the sculpt written for Modo's axes, opened, edited and saved over in the Modo host installed
//    at that path with the installed plug-in, and taken back.
//  - "--send-maya --maya <path>": Ardune's send to Maya with the stand-in Maya
//    at <path> running, then stopped (MayaSend_win32.h).
//  - "--extras": a send to Cinema 4D, the object path namer and a typed
//    setting's round trip (HubExtras_win32.h).
//  - anything else (a script path): a second Ardune, started by the bridge
//    with a script; it hands its launch to the running Ardune's window and
//    exits, as Ardune passes scripts to the instance that already runs.
#include "ArduneWindow_win32.h"
#include "HubExtras_win32.h"
#include "HubLibrary.h"
#include "MayaSend_win32.h"
#include "ProcessWatch_win32.h"
#include "SculptMesh.h"

#include <windows.h>

#include <psapi.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

const std::string kRoot = "C:\\Users\\Public\\Marovek";
const std::string kHub = kRoot + "\\Qevmark";
const std::string kApps = kRoot + "\\QevApps";
const std::string kDefault = kRoot + "\\QevProjects\\Default";
// The entry is the object's path without an extension; ".qev", ".obj", ".mtl", ".xmax" and the
// kept-copy suffix are added to it wherever a file of the object is meant.
const std::string kEntry = kDefault + "\\Sculpt";
const std::string kSentTexture = kDefault + "\\Sculpt_color.png";
// Forward slashes, because it is compared as is with the texture name the library gives back and
// with the path in the returned mesh, both of which come back in that form.
const std::string kPaintedTexture =
    "C:/Users/Public/Marovek/QevProjects/Default/Sculpt_painted.png";

// Executable names, as ProcessWatch is given them in roundTrip and as runsOf and waitForEnd look
// their runs up.
const char* const kQevmarkToPhotoshop = "QevmarkToPhotoshop.exe";
const char* const kQevmarkFromApp = "QevmarkFromApp.exe";
const char* const kPhotoshop = "Photoshop.exe";
const char* const kQevmarkToMax = "QevmarkToMax.exe";
const char* const kMax = "3dsmax.exe";
const char* const kQevmarkFromMax = "QevmarkFromMax.exe";
// What the artist does in the stand-in 3ds Max (+1 on its Z, which is up),
// as it shows in Ardune's frame once the library has turned the axes back.
const SculptVertex kMaxArtistMove = {0, 0, 1};
// Watched like the other programs, although the Modo road starts it directly in playModo rather
// than through a sender.
const char* const kModo = "modo.exe";
// The artist's edit in Modo: the group of the first quarter of the points
// moves by this offset in Modo's frame; Ardune sees it with Y and Z flipped
// back by the import flags.
const SculptVertex kModoMove = {0.25f, 0.5f, -0.125f};
// The offset that takeBackFromModo expects on the moved quarter of the points.
const SculptVertex kModoMoveInArdune = {0.25f, -0.5f, 0.125f};

// A 2 x 2 PNG: the colour texture that Ardune sends with the object.
const unsigned char kTexturePng[] = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44,
    0x52, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x02, 0x08, 0x02, 0x00, 0x00, 0x00, 0xfd,
    0xd4, 0x9a, 0x73, 0x00, 0x00, 0x00, 0x10, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0x38,
    0x51, 0x11, 0x00, 0x44, 0x0c, 0x10, 0x0a, 0x00, 0x2d, 0xae, 0x06, 0x41, 0x48, 0x9f, 0x70,
    0x19, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};

// What the command line asks for; exactly one of photoshop, max and modo must be set, and the one
// that is set chooses the road.
struct Options {
    // The sculpt's face count, handed to SculptMesh; it must stay above zero for parseOptions to
    // accept it.
    int64_t faces = 100000;
    std::string photoshop;
    std::string max;               // set: the 3ds Max road instead of Photoshop's
    std::string modo;              // set: the Modo road instead of Photoshop's
    bool photoshopRunning = false; // started before the road, as an artist has it open
    int timeoutMs = 0;             // 0: scaled with the mesh
};

// Starts at argv[2], since argv[1] is "--round-trip". A key that needs a value but comes last, or
// any unknown key, rejects the whole line, which roundTrip answers with the usage text.
bool parseOptions(int argc, char** argv, Options& options) {
    for (int i = 2; i < argc; ++i) {
        const std::string key = argv[i];
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        // The only flag that takes no value, so it is tested before the value check.
        if (key == "--photoshop-running")
            options.photoshopRunning = true;
        else if (key == "--faces" && value)
            options.faces = _atoi64(argv[++i]);
        else if (key == "--photoshop" && value)
            options.photoshop = argv[++i];
        else if (key == "--max" && value)
            options.max = argv[++i];
        else if (key == "--modo" && value)
            options.modo = argv[++i];
        else if (key == "--timeout" && value)
            options.timeoutMs = atoi(argv[++i]) * 1000;
        else
            return false;
    }
    // A missing, zero or negative timeout becomes one minute plus one second per 5000 faces,
    // capped at 3540 s. For example, 100000 faces give 60000 + 20 * 1000 = 80000 ms, and 30000000
    // faces hit the cap, giving 3600000 ms.
    if (options.timeoutMs <= 0)
        options.timeoutMs = 60000 + int(std::min<int64_t>(options.faces / 5000, 3540) * 1000);
    // Counts the non-empty paths, so giving two roads, or none, fails just as a face count of zero
    // or below does.
    return options.faces > 0 && int(!options.photoshop.empty()) + int(!options.max.empty()) +
                                        int(!options.modo.empty()) ==
                                    1;
}

// --- Files
bool fileExists(const std::string& path) {
    // A directory of that name does not count, and neither does a path that cannot be queried.
    const DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// Returns -1 when the attributes cannot be read, which fileNote shows as "(missing)"; the two
// 32-bit halves are joined so files over 4 GB report their full size.
int64_t fileSize(const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data))
        return -1;
    return (int64_t(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

// Shared with writers and with the move that replaces a record, so reading
// never makes a writer fail.
std::string readFile(const std::string& path) {
    // A missing or locked file gives the same empty string as an empty file, so callers that poll
    // simply wait or compare against an empty value.
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return "";
    std::string bytes;
    char piece[4096];
    DWORD got = 0;
    // Reads in 4096-byte pieces until ReadFile fails or returns nothing, which is end of file.
    while (ReadFile(file, piece, sizeof piece, &got, nullptr) && got > 0)
        bytes.append(piece, got);
    CloseHandle(file);
    return bytes;
}

// Binary mode keeps the bytes as given. Failure to open, a short write or a failing fclose all
// return false; the file is closed in each case once it was opened.
bool writeFile(const std::string& path, const void* data, size_t size) {
    FILE* file = fopen(path.c_str(), "wb");
    if (!file)
        return false;
    const bool written = fwrite(data, 1, size, file) == size;
    return fclose(file) == 0 && written;
}

// Binary megabytes with one decimal, e.g. 1572864 bytes give "1.5 MB".
std::string megabytes(int64_t bytes) {
    char text[32];
    snprintf(text, sizeof text, "%.1f MB", double(bytes) / (1024.0 * 1024.0));
    return text;
}

// Keeps only the last component after either slash; when there is none, find_last_of gives npos,
// and npos + 1 wraps to 0, so the whole path is kept.
std::string fileNote(const std::string& path) {
    const int64_t size = fileSize(path);
    const std::string name = path.substr(path.find_last_of("\\/") + 1);
    return size < 0 ? name + " (missing)" : name + " (" + megabytes(size) + ")";
}

// "key=value" lines; a key may repeat.
std::vector<std::pair<std::string, std::string>> recordLines(const std::string& text) {
    // Lines without '=' are dropped, a trailing '\r' is removed so CRLF records parse like LF
    // ones, and the split is at the first '=' only, so a value may itself hold '='.
    std::vector<std::pair<std::string, std::string>> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const size_t equals = line.find('=');
        if (equals != std::string::npos)
            lines.emplace_back(line.substr(0, equals), line.substr(equals + 1));
    }
    return lines;
}

// Returns the first value for the key, or "" when the key is absent, which callers cannot tell
// apart from an empty value.
std::string recordValue(const std::string& record, const std::string& key) {
    for (const auto& line : recordLines(record))
        if (line.first == key)
            return line.second;
    return "";
}

// "a=1 b=2" -> the value of b.
std::string fieldOf(const std::string& text, const std::string& key) {
    // The leading space on both sides lets a key at the very start match, while " b=" cannot match
    // inside "ab=". Tracing "a=1 b=2" with b: the line is " a=1 b=2", the field is found at 4, the
    // value starts at 7, no later space is found, and substr takes the rest, "2".
    const std::string field = " " + key + "=";
    const std::string line = " " + text;
    const size_t at = line.find(field);
    if (at == std::string::npos)
        return "";
    const size_t from = at + field.size();
    return line.substr(from, line.find(' ', from) - from);
}

// --- Reporting
class Report {
  public:
    // Keeps a reference to the watch, so the watch must outlive the report; roundTrip builds it
    // first.
    explicit Report(const ProcessWatch& watch) : watch_(watch) {}

    // Numbers the steps from 1 in print order; each line is flushed at once so its order stays
    // right next to any output from other processes.
    void step(const std::string& program, const std::string& what, double ms) {
        printf("[%2d] %-26s %8.0f ms  %s\n", ++steps_, program.c_str(), ms, what.c_str());
        fflush(stdout);
    }
    void note(const std::string& text) {
        printf("    %s\n", text.c_str());
        fflush(stdout);
    }
    // Returns the condition unchanged so that a check can guard the next step in an && chain or an
    // if.
    bool check(bool held, const std::string& what) {
        if (!held) {
            failures_.push_back(what);
            printf("    FAILED: %s\n", what.c_str());
            fflush(stdout);
        }
        return held;
    }
    // True until the first failed check, whether or not the road went on after it.
    bool passed() const { return failures_.empty(); }
    const std::vector<std::string>& failures() const { return failures_; }
    double nowMs() const { return watch_.nowMs(); }

  private:
    const ProcessWatch& watch_;
    int steps_ = 0;
    std::vector<std::string> failures_;
};

// One watched program as a line: how long its runs took and their peak.
std::string runNote(const ProcessWatch& watch, const std::string& name) {
    // Sums the time of every run of the program; a run still going, marked by a negative endMs,
    // counts up to now. The peak is the highest over all runs, and 0 is shown as "not measured".
    const std::vector<WatchedRun> runs = watch.runsOf(name);
    if (runs.empty())
        return "not seen";
    double ms = 0;
    uint64_t peak = 0;
    for (const WatchedRun& run : runs) {
        ms += run.endMs >= 0 ? run.endMs - run.startMs : watch.nowMs() - run.startMs;
        peak = std::max(peak, run.peakWorkingSet);
    }
    char text[128];
    // The text is cut to 127 characters by snprintf if a note grows longer.
    snprintf(text, sizeof text, "%zu run(s), %.0f ms, peak working set %s", runs.size(), ms,
             peak ? megabytes(int64_t(peak)).c_str() : "not measured");
    return text;
}

// Only the latest run counts, and it gives 0 when the program was never seen or is still running.
double runMs(const ProcessWatch& watch, const std::string& name) {
    const std::vector<WatchedRun> runs = watch.runsOf(name);
    return runs.empty() || runs.back().endMs < 0 ? 0 : runs.back().endMs - runs.back().startMs;
}

// Polls every 20 ms. The condition is checked once more when the waited time reaches the timeout,
// so a timeout of 0 gives a single check; only the sleeps are counted, so the real wait runs
// somewhat longer than timeoutMs.
template <typename Ready> bool waitUntil(Ready ready, int timeoutMs) {
    for (int waited = 0;; waited += 20) {
        if (ready())
            return true;
        if (waited >= timeoutMs)
            return false;
        Sleep(20);
    }
}

// What Ardune loaded back, in one line.
std::string comparisonNote(const SculptComparison& back) {
    // Cut to 299 characters if the texture path is long. A negative polygroupMismatches means that
    // the returned mesh carries no polygroups.
    char what[300];
    snprintf(what, sizeof what,
             "loads Sculpt.qev: %lld quads, %lld vertices, max position error %.2g, max UV "
             "error %.2g, %s, texture %s",
             (long long)back.quads, (long long)back.vertices, back.maxPositionError,
             back.maxUVError,
             back.polygroupMismatches < 0
                 ? "no polygroups"
                 : (std::to_string(back.distinctPolygroups) + " polygroup(s)").c_str(),
             back.texturePath.c_str());
    return what;
}

// One decimal, so the float results of the library read as "0.0", "1.0" or "-1.0" in the step
// lines.
std::string textOf(float result) {
    char text[32];
    snprintf(text, sizeof text, "%.1f", double(result));
    return text;
}

// --- The road
class RoundTrip {
  public:
    RoundTrip(const Options& options, Report& report, ProcessWatch& watch)
        : options_(options), report_(report), watch_(watch), mesh_(options.faces),
          photoshopRecord_(options.photoshop + ".record.txt"),
          maxRecord_(options.max + ".record.txt") {}

    bool run();

  private:
    bool openPhotoshop();
    void closePhotoshop();
    bool startHub();
    bool setUpApplications();
    void setUpApplication(const char* id);
    bool writeSculpt();
    bool sendObject();
    void followQevmarkToPhotoshop();
    void followPhotoshop();
    void followReturn();
    void checkMeshBack(const SculptComparison& back, const std::string& positions);
    void takeObjectBack();
    void summarize();
    // The 3ds Max road.
    bool toMax() const { return !options_.max.empty(); }
    void followQevmarkToMax();
    void followMax();
    // The Modo road.
    bool toModo() const { return !options_.modo.empty(); }
    std::string appName() const { return toMax() ? "Max" : toModo() ? "Modo" : "Photoshop"; }
    bool checkModoSetUp();
    void playModo();
    void takeBackFromModo();

    // Every export of the library is reached through this one signature: a text, a number and an
    // optional buffer for text results. The result is a float even where it stands for an index or
    // a count.
    float call(const char* name, const std::string& text = "", double number = 0,
               GuardedBuffer* buffer = nullptr) {
        return hub_->call(name, text.c_str(), number, buffer);
    }

    const Options& options_;
    Report& report_;
    ProcessWatch& watch_;
    SculptMesh mesh_;
    std::string photoshopRecord_;
    std::string maxRecord_;
    std::unique_ptr<HubLibrary> hub_;
    ArduneWindow window_;
    // Filled only when openPhotoshop starts Photoshop itself; its handles stay null otherwise.
    PROCESS_INFORMATION photoshop_{};
    // The library's index of the road's application, set by startHub and compared in
    // takeObjectBack with the index the return script finds; -1 until then.
    int app_ = -1;
};

bool RoundTrip::openPhotoshop() {
    // An old record is removed first, so followPhotoshop waits for the "done" line of this run and
    // not for one left behind. Without --photoshop-running nothing else is done here, because
    // QevmarkToPhotoshop starts Photoshop itself.
    DeleteFileA(photoshopRecord_.c_str());
    if (!options_.photoshopRunning)
        return true;
    std::string line = "\"" + options_.photoshop + "\"";
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    // The command line holds only the quoted path, as a user's start would; CreateProcessA needs a
    // writable buffer, hence &line[0].
    if (!CreateProcessA(options_.photoshop.c_str(), &line[0], nullptr, nullptr, FALSE, 0, nullptr,
                        nullptr, &startup, &photoshop_))
        return report_.check(false, "the stand-in Photoshop starts: " + options_.photoshop);
    return report_.check(
        waitUntil([] { return FindWindowA("Photoshop", nullptr) != nullptr; }, 20000),
        "the stand-in Photoshop shows its window");
}

// The artist closes the application whose main window has that class,
// whoever started it.
void closeApplication(const char* windowClass) {
    // Without a window of that class, or without a process that can be opened, nothing happens.
    // Otherwise the window is asked to close and the process is killed after 10 s if it has not
    // ended.
    HWND window = FindWindowA(windowClass, nullptr);
    DWORD processId = 0;
    if (window)
        GetWindowThreadProcessId(window, &processId);
    HANDLE process =
        processId ? OpenProcess(SYNCHRONIZE | PROCESS_TERMINATE, FALSE, processId) : nullptr;
    if (!process)
        return;
    PostMessageA(window, WM_CLOSE, 0, 0);
    if (WaitForSingleObject(process, 10000) != WAIT_OBJECT_0)
        TerminateProcess(process, 1);
    CloseHandle(process);
}

void RoundTrip::closePhotoshop() {
    // Only the handles from openPhotoshop are released here; the process itself is closed through
    // its window in either case.
    if (photoshop_.hProcess) {
        CloseHandle(photoshop_.hThread);
        CloseHandle(photoshop_.hProcess);
    }
    closeApplication("Photoshop");
}

bool RoundTrip::startHub() {
    const double start = report_.nowMs();
    // The library comes from the tree, not from beside this executable, so the test uses the copy
    // that the helpers use.
    hub_ = std::make_unique<HubLibrary>(kHub + "\\QevDLL.dll");
    if (!report_.check(hub_->loaded(), "Ardune loads " + kHub + "\\QevDLL.dll"))
        return false;
    // Hands the library this executable's folder. The count returned is the number of applications
    // in the tree, checked against five below.
    const float count = call("InitializeQev", executableFolder());
    app_ = int(call("FindQevApp", appName()));
    call("SetQevAppIndex", "", app_);
    // The 16-byte buffer holds two 32-bit values, at offsets 0 and 8; they are packed into one
    // number only for the step line, e.g. low 0x3 and high 0x1 print as 0x10003.
    GuardedBuffer prefs(16);
    call("GetQevAppIOPrefs", "", app_, &prefs);
    int32_t low = 0, high = 0;
    memcpy(&low, prefs.data(), 4);
    memcpy(&high, prefs.data() + 8, 4);
    char what[160];
    snprintf(what, sizeof what,
             "InitializeQev: %.0f applications; FindQevApp(%s) = %d; transfer flags 0x%X",
             double(count), appName().c_str(), app_, unsigned(low) | (unsigned(high) << 16));
    report_.step("Ardune (QevDLL)", what, report_.nowMs() - start);
    // These checks only record; only a missing application stops the road, through the return
    // value.
    report_.check(count == 5, "the tree holds five applications");
    // The file must hold the name and nothing else, with no line ending.
    report_.check(readFile(kHub + "\\Qev_Application.txt") == appName(),
                  "Qev_Application.txt names " + appName());
    report_.check(
        readFile(kHub + "\\Qev_Config.txt").find("\"" + executableFolder() + "Ardune.exe\"") !=
            std::string::npos,
        "InitializeQev records Ardune's path in Qevmark");
    return report_.check(app_ >= 0, appName() + " is found");
}

// The program that an application's "INIT_COMMAND" names, in its folder.
std::string initProgram(const std::string& id) {
    // Reads the text after "INIT_COMMAND " up to the first quote, CR or LF and places it in the
    // application's folder. For example, "INIT_COMMAND Setup.exe" followed by a line break gives
    // kApps\id\Setup.exe. A file without the key gives "".
    const std::string info = readFile(kApps + "\\" + id + "\\Qev_Info.txt");
    const std::string key = "INIT_COMMAND ";
    const size_t at = info.find(key);
    if (at == std::string::npos)
        return "";
    const size_t end = info.find_first_of("\"\r\n", at + key.size());
    return kApps + "\\" + id + "\\" + info.substr(at + key.size(), end - at - key.size());
}

// What the locator left under "PATH", unquoted.
std::string locatedPath(const std::string& id) {
    // 8 is the length of `PATH = "`, so the value starts right after the opening quote and runs to
    // the next quote; no such entry gives "".
    const std::string config = readFile(kApps + "\\" + id + "\\Qev_Config.txt");
    const size_t at = config.find("PATH = \"");
    if (at == std::string::npos)
        return "";
    const size_t from = at + 8;
    return config.substr(from, config.find('"', from) - from);
}

// As Ardune sets an application up: "LOCATE_COMMAND", then the install and
// its check; one line each.
void RoundTrip::setUpApplication(const char* id) {
    // The index is looked up by the id, not taken from app_, because every application is set up
    // whatever the road.
    const double start = report_.nowMs();
    const int index = int(call("FindQevApp", id));
    const std::string list = kApps + "\\" + id + "\\Qev_AppPathList.txt";
    // Deleted first, so the wait below sees a list written by this locate and not an older one.
    DeleteFileA(list.c_str());
    const float located = call("CallQevAppCommand", "LOCATE_COMMAND", index);
    // The locator runs on its own; its list is written last, and whole.
    const bool listed = located == 0.0f && waitUntil([&] { return fileExists(list); }, 20000);
    const std::string path = locatedPath(id);
    std::string what = std::string(id) + ": LOCATE_COMMAND " +
                       (listed ? "found \"" + path + "\"" : std::string("wrote no path list"));
    report_.check(listed && !path.empty(), std::string(id) + " is found");

    const std::string installer = initProgram(id);
    // For an empty installer path, find_last_of gives npos and npos + 1 wraps to 0, so the name is
    // empty as well.
    const std::string installerName = installer.substr(installer.find_last_of('\\') + 1);
    // A missing installer only adds a note to the step and records no failure; the install and its
    // check are skipped for that application.
    if (!fileExists(installer)) {
        report_.step("Ardune (QevDLL)", what + "; " + installerName + " not built yet",
                     report_.nowMs() - start);
        return;
    }
    const std::string key = std::string("Qev for ") + id;
    // Receives the installer's message, which is printed when the install does not return 0.
    GuardedBuffer message(1024);
    const float installed = call("QevAppInstall", key, index, &message);
    const float recorded = call("QevAppIsInstalled", key, index);
    if (installed == 0.0f)
        what += "; " + installerName + " installed";
    else
        what += "; " + installerName + ": \"" + message.text() + "\"";
    what += "; QevAppIsInstalled " + textOf(recorded);
    report_.step("Ardune (QevDLL)", what, report_.nowMs() - start);
    // An install counts when it returned 0 and the library then reports the application as
    // installed with exactly 1.
    report_.check(installed == 0.0f && recorded == 1.0f, std::string(id) + " is installed");
}

bool RoundTrip::setUpApplications() {
    // All five are located and installed on every road, as Ardune's set-up does, before the road's
    // own application is checked.
    for (const char* id : {"Photoshop", "Maya", "Max", "Cinema4D", "Modo"})
        setUpApplication(id);
    if (toModo())
        return checkModoSetUp();
    // The road runs with what the locator and the installer left.
    if (toMax())
        return report_.check(locatedPath("Max") == options_.max,
                             "the located 3ds Max is the one the road uses: " + options_.max);
    // The plug-in is expected in Plug-ins\Qev under Photoshop's folder. Without a backslash in the
    // path, find_last_of gives npos and the whole path is taken as the folder.
    const std::string plugin = options_.photoshop.substr(0, options_.photoshop.find_last_of('\\')) +
                               "\\Plug-ins\\Qev\\QevPlugIn64.8li";
    report_.check(fileExists(plugin), "the installer put the plug-in in place: " + plugin);
    return report_.check(locatedPath("Photoshop") == options_.photoshop,
                         "the located Photoshop is the one that runs: " + options_.photoshop);
}

// Ardune writes the sculpt and rewrites it for the application's axes.
bool RoundTrip::writeSculpt() {
    // The timing of the written file and that of QevPostExport are reported as two steps.
    const double start = report_.nowMs();
    const std::string qev = kEntry + ".qev";
    std::string error;
    // The texture is written before the sculpt that names it; if the texture write fails, the
    // sculpt is not written and error stays empty.
    const bool written = writeFile(kSentTexture, kTexturePng, sizeof kTexturePng) &&
                         writeSculptQev(mesh_, qev, kSentTexture, error);
    char what[200];
    snprintf(what, sizeof what, "writes %s: %lld quads, %lld vertices, UVs, polygroups, texture",
             fileNote(qev).c_str(), (long long)mesh_.faceCount(), (long long)mesh_.vertexCount());
    report_.step("Ardune", what, report_.nowMs() - start);
    if (!report_.check(written, "the sculpt is written: " + error))
        return false;

    const double postStart = report_.nowMs();
    // The library turns the written sculpt to the application's axes; anything but 0 stops the
    // road.
    const float posted = call("QevPostExport", qev);
    report_.step("Ardune (QevDLL)", "QevPostExport(Sculpt.qev) = " + textOf(posted),
                 report_.nowMs() - postStart);
    return report_.check(posted == 0.0f, "QevPostExport succeeds");
}

bool RoundTrip::sendObject() {
    // A sculpt that failed to write or post-export stops the send before any object list is made.
    if (!writeSculpt())
        return false;
    const double start = report_.nowMs();
    // Order matters: the list is cleared, then filled with the entry, and only then asked for its
    // first object's texture and the edit command started.
    const float cleared = call("ClearQevObjectList");
    call("AddQevObjectToList", kEntry);
    GuardedBuffer texture(1024);
    const float found = call("GetFirstObjectTextureFileName", "", 0, &texture);
    const float started = call("CallQevAppCommand", "EDIT_COMMAND", app_);
    report_.step("Ardune (QevDLL)",
                 "object list filled; texture " + texture.text() +
                     "; CallQevAppCommand(EDIT_COMMAND) = " + textOf(started),
                 report_.nowMs() - start);
    // Ardune's own list is written with "\n"; the plug-in's later list uses "\r\n", which
    // followPhotoshop expects.
    report_.check(cleared == 1.0f && readFile(kHub + "\\Qev_ObjectList.txt") == kEntry + "\n",
                  "the object list holds the entry");
    // The library reports the texture with forward slashes, so the sent path is turned the same
    // way before comparing.
    std::string sentTexture = kSentTexture;
    std::replace(sentTexture.begin(), sentTexture.end(), '\\', '/');
    report_.check(found == 0.0f && texture.text() == sentTexture,
                  "the library finds the sent texture");
    // Only this check decides whether run goes on to follow the road.
    return report_.check(started == 0.0f, "the edit command is handed on");
}

void RoundTrip::followQevmarkToPhotoshop() {
    // Waits up to the road's timeout for the sender's first run to end; its files are only looked
    // at after that.
    const bool ended = watch_.waitForEnd(kQevmarkToPhotoshop, options_.timeoutMs);
    report_.check(ended, "QevmarkToPhotoshop runs and ends");
    report_.step("QevmarkToPhotoshop",
                 "writes " + fileNote(kEntry + ".obj.prevAD2PS.obj") + " (kept copy), " +
                     fileNote(kEntry + ".mtl") + ", " + fileNote(kDefault + "\\Load3DMesh.jsx") +
                     "; opens the script in Photoshop",
                 runMs(watch_, kQevmarkToPhotoshop));
    report_.check(fileExists(kEntry + ".obj.prevAD2PS.obj") && fileExists(kEntry + ".mtl") &&
                      fileExists(kDefault + "\\Load3DMesh.jsx"),
                  "the OBJ, its MTL, the kept copy and the script are in the default project");
    // The log lines that name WinExec( or ShellExecute( are printed, each cut at its '\r', so the
    // output shows how Photoshop was reached; any "ERROR" anywhere in the log fails the last
    // check.
    const std::string log = readFile(kDefault + "\\QevmarkToPhotoshop_LogFile.txt");
    // Its own log tells converting from waiting for Photoshop to come up.
    std::istringstream lines(log);
    std::string line;
    while (std::getline(lines, line))
        if (line.find("WinExec(") != std::string::npos ||
            line.find("ShellExecute(") != std::string::npos)
            report_.note("QevmarkToPhotoshop's log: " + line.substr(0, line.find('\r')));
    report_.check(log.find("ERROR") == std::string::npos, "QevmarkToPhotoshop logs no error");
}

void RoundTrip::followPhotoshop() {
    const bool done =
        waitUntil([&] { return !recordValue(readFile(photoshopRecord_), "done").empty(); },
                  options_.timeoutMs);
    report_.check(done, "the stand-in Photoshop handles the script");
    const std::string record = readFile(photoshopRecord_);
    const std::string script = kDefault + "\\Load3DMesh.jsx";
    // Every start with its working folder: QevmarkToPhotoshop's own start of
    // Photoshop (unless it ran already), then the request to open the script,
    // made from QevmarkToPhotoshop's folder.
    std::vector<std::pair<std::string, std::string>> starts;
    // Every "start" line opens a new entry, and a "cwd" line gives its folder to the latest start.
    // A cwd before any start is dropped.
    for (const auto& line : recordLines(record)) {
        if (line.first == "start")
            starts.emplace_back(line.second, "");
        else if (line.first == "cwd" && !starts.empty())
            starts.back().second = line.second;
    }
    const std::string bare = "\"" + options_.photoshop + "\"";
    // With --photoshop-running the first start is the open request itself, so the check is waived.
    // Otherwise the first start must be exactly the quoted path, with no arguments.
    report_.check(options_.photoshopRunning || (!starts.empty() && starts[0].first == bare),
                  "QevmarkToPhotoshop starts Photoshop by its path");
    // With no start recorded, empty strings stand in, so the checks fail without indexing an empty
    // vector.
    const auto& last =
        starts.empty() ? std::make_pair(std::string(), std::string()) : starts.back();
    report_.check(last.first.find("\"" + script + "\"") != std::string::npos,
                  "Photoshop is asked to open \"" + script + "\"");
    report_.check(last.second == kRoot + "\\QevApps\\Photoshop",
                  "the open request comes from QevmarkToPhotoshop's folder: " + last.second);
    // The layer value begins with the layer's name, up to its first space, followed by "key=value"
    // fields read with fieldOf.
    const std::string layer = recordValue(record, "layer");
    report_.step("Photoshop (stand-in)",
                 "opens the script: 3D layer " + layer.substr(0, layer.find(' ')) + " (" +
                     fieldOf(layer, "faces") + " faces)",
                 atof(fieldOf(layer, "read_ms").c_str()));
    // Compares the first 7 characters, the name and its space, so a layer named "Sculpt2" does not
    // pass.
    report_.check(layer.compare(0, 7, "Sculpt ") == 0, "the script names the layer Sculpt");
    const std::string exported = recordValue(record, "export");
    report_.step("Photoshop (stand-in)",
                 "the artist paints, runs the action; the export writes " +
                     fileNote(kEntry + ".obj") + " (" + fieldOf(exported, "triangles") +
                     " triangles) with Sculpt_painted.png",
                 atof(fieldOf(exported, "ms").c_str()));
    const std::string action = recordValue(record, "action");
    report_.step("QevPlugIn64 (in Photoshop)",
                 "writes " + fileNote(kEntry + ".qev") +
                     ", the object list and the application id; starts QevmarkFromApp, then "
                     "Ardune; peak working set of Photoshop " +
                     megabytes(_atoi64(fieldOf(action, "peak_working_set").c_str())),
                 atof(fieldOf(action, "ms").c_str()));
    // The action value must start with "0 ", the action's result before its fields.
    report_.check(action.compare(0, 2, "0 ") == 0, "the plug-in's action returns no error");
    // Both files must match exactly; the list now ends in "\r\n", as the plug-in writes it, unlike
    // the "\n" of sendObject.
    report_.check(readFile(kHub + "\\Qev_Application.txt") == "Photoshop" &&
                      readFile(kHub + "\\Qev_ObjectList.txt") == kEntry + "\r\n",
                  "the plug-in leaves the application id and the object list in Qevmark");
}

void RoundTrip::followReturn() {
    // A launch counts when its recorded text contains the quoted script path anywhere.
    const auto hasScript = [&](const char* script) {
        for (const std::string& launch : window_.launches())
            if (launch.find(script) != std::string::npos)
                return true;
        return false;
    };
    // The separators are mixed exactly as the launches are compared; a launch with the other slash
    // would not match.
    const std::string fromApp = "\"" + kHub + "\\Scripts/QevmarkFromAppScript.ads\"";
    const std::string textures = "\"" + kRoot + "\\QevApps\\Photoshop/Qev_LoadTextures.ads\"";
    // The 3ds Max road has no texture script, so only the return script and the raised window are
    // waited for there.
    const bool returned = waitUntil(
        [&] {
            return hasScript(fromApp.c_str()) && (toMax() || hasScript(textures.c_str())) &&
                   window_.activations() > 0;
        },
        options_.timeoutMs);
    if (toMax()) {
        // Waits up to 5 s for the helpers to end, so that runMs shows a finished run and not 0.
        watch_.waitForEnd(kQevmarkFromMax, 5000);
        report_.step("QevmarkFromMax",
                     "UseObjectList: converts Sculpt.xmax into " + fileNote(kEntry + ".qev") +
                         "; starts QevmarkFromApp",
                     runMs(watch_, kQevmarkFromMax));
    }
    watch_.waitForEnd(kQevmarkFromApp, 5000);
    report_.step("QevmarkFromApp",
                 "starts Ardune with Scripts/QevmarkFromAppScript.ads and raises its window",
                 runMs(watch_, kQevmarkFromApp));
    report_.check(returned, "Ardune is started with its return script(s) and raised");
    // Every second Ardune that handed its launch over must have run in Ardune's own folder.
    for (const std::string& launch : window_.launches()) {
        const std::string cmdline = recordValue(launch, "cmdline");
        report_.note("Ardune started: " + cmdline + "  (in " + recordValue(launch, "cwd") + ")");
        report_.check(recordValue(launch, "cwd") == "C:\\Apps\\Ardune",
                      "Ardune runs in its own folder");
    }
}

// The quads in order, the positions within 1e-5, the UVs. Neither Photoshop
// nor Modo keeps polygroups: the mesh comes back with one group at most.
void RoundTrip::checkMeshBack(const SculptComparison& back, const std::string& positions) {
    // Only checks, so each difference is reported separately; positions carries the wording of the
    // position check for the road.
    report_.check(back.readable, "the returned mesh reads: " + back.problem);
    // The counts of faces and quads must both equal the sent count, so no face came back as a
    // triangle, and no face may differ in its vertex order.
    report_.check(back.faces == mesh_.faceCount() && back.quads == back.faces &&
                      back.faceMismatches == 0,
                  "the same quads come back, in order");
    report_.check(back.vertices == mesh_.vertexCount() && back.maxPositionError <= 1e-5, positions);
    // UV tolerance is 2e-6, tighter than the 1e-5 for positions.
    report_.check(back.hasUVs && back.maxUVError <= 2e-6, "the same UVs come back");
    // Passes when the returned mesh has no polygroups, or has all its faces in at most one.
    report_.check(back.polygroupMismatches < 0 || back.distinctPolygroups <= 1,
                  "no invented polygroups come back");
}

void RoundTrip::takeObjectBack() {
    // Calls in the order of the return script: the application index, then the list is read, the
    // first entry's path fetched, the entry pre-imported, its texture looked up, the object
    // extracted, and finally the list released.
    double start = report_.nowMs();
    const int app = int(call("GetQevAppIndex"));
    const float count = call("ReadQevObjectList");
    GuardedBuffer entry(1024);
    // The entry comes back without an extension, so ".qev" is added for QevPreImport, and the same
    // bare path is compared with kEntry below.
    call("GetQevObjectPath", "", 0, &entry);
    const float imported = call("QevPreImport", entry.text() + ".qev");
    GuardedBuffer texture(1024);
    const float textureFound = call("GetFirstObjectTextureFileName", "", 0, &texture);
    const float extracted = call("ExtractQevObject");
    call("ReleaseQevObjectList");
    report_.step("Ardune (QevDLL)",
                 "return script: GetQevAppIndex = " + std::to_string(app) + ", " + textOf(count) +
                     " object(s), QevPreImport(" + entry.text() + ".qev) = " + textOf(imported),
                 report_.nowMs() - start);
    report_.check(app == app_, "the object comes back from " + appName());
    report_.check(count == 1.0f && entry.text() == kEntry, "the list names the sent entry");
    report_.check(imported == 0.0f, "QevPreImport succeeds");
    report_.check(extracted == 1.0f && readFile(kHub + "\\Qev_ObjectPath.txt") == kEntry,
                  "ExtractQevObject gives Ardune the object path");
    if (toMax())
        report_.check(textureFound == -1.0f, "no texture comes back");
    else
        report_.check(texture.text() == kPaintedTexture, "the painted texture is the object's");

    start = report_.nowMs();
    const SculptComparison back =
        compareWithSculpt(mesh_, kEntry + ".qev", toMax() ? kMaxArtistMove : SculptVertex{0, 0, 0});
    report_.step("Ardune", comparisonNote(back), report_.nowMs() - start);
    // The 3ds Max branch repeats checkMeshBack's tests except the polygroup one, which is stricter
    // here: every polygroup must match.
    if (toMax()) {
        // 3ds Max keeps the polygroups and carries no texture back.
        report_.check(back.readable, "the returned mesh reads: " + back.problem);
        report_.check(back.faces == mesh_.faceCount() && back.quads == back.faces &&
                          back.faceMismatches == 0,
                      "the same quads come back, in order");
        report_.check(back.vertices == mesh_.vertexCount() && back.maxPositionError <= 1e-5,
                      "the vertex positions come back as the artist moved them");
        report_.check(back.hasUVs && back.maxUVError <= 2e-6, "the same UVs come back");
        report_.check(back.polygroupMismatches == 0, "the same polygroups come back");
        report_.check(back.texturePath.empty(), "the returned mesh carries no texture");
        return;
    }
    checkMeshBack(back, "the same vertex positions come back");
    report_.check(back.texturePath == kPaintedTexture && fileExists(kPaintedTexture),
                  "the painted texture is in the default project");
    // Passes only when the plug-in's log file is absent after the run.
    report_.check(!fileExists(kDefault + "\\Qev_PhotoshopPlugin.txt"),
                  "the plug-in's log is gone after its successful run");
}

// --- The 3ds Max road

// The command file names the OBJ that the sender wrote under its stamp.
void RoundTrip::followQevmarkToMax() {
    // The sender's run must end before its command file is read.
    const bool ended = watch_.waitForEnd(kQevmarkToMax, options_.timeoutMs);
    report_.check(ended, "QevmarkToMax runs and ends");
    const std::string commands = readFile(kRoot + "\\QevApps\\Max\\comA2M.dat");
    // The file must be "[importobj][" entry "][" OBJ path "]" followed by one NUL, with no other
    // NUL, so exactly one command is present. The OBJ path is what lies between the head and the
    // last two characters, "]" and the NUL.
    const std::string head = "[importobj][" + kEntry + "][";
    const bool one = commands.compare(0, head.size(), head) == 0 &&
                     commands.size() > head.size() + 2 && commands.back() == '\0' &&
                     commands.find('\0') == commands.size() - 1;
    const std::string obj =
        one ? commands.substr(head.size(), commands.size() - head.size() - 2) : std::string();
    // The OBJ path minus its four-character extension gives the stamped base, e.g. "Sculpt_X.obj"
    // gives "Sculpt_X" for the .mtl and .xmax. A command that did not parse falls back to the
    // entry, so the file notes still print.
    const std::string base = obj.size() > 4 ? obj.substr(0, obj.size() - 4) : kEntry;
    report_.step("QevmarkToMax",
                 "writes " + fileNote(obj) + ", " + fileNote(base + ".mtl") + ", " +
                     fileNote(base + ".xmax") +
                     ", comA2M.dat; starts 3ds Max and clicks its receiver",
                 runMs(watch_, kQevmarkToMax));
    report_.check(one, "comA2M.dat holds the one import command of Sculpt");
    report_.check(fileExists(obj) && fileExists(base + ".mtl") && fileExists(base + ".xmax"),
                  "the stamped OBJ, its MTL and its .xmax are beside the entry");
}

void RoundTrip::followMax() {
    const bool done = waitUntil([&] { return !recordValue(readFile(maxRecord_), "done").empty(); },
                                options_.timeoutMs);
    report_.check(done, "the stand-in 3ds Max handles the click");
    const std::string record = readFile(maxRecord_);
    // The record must show 3ds Max started by its quoted path alone and with show state 10.
    report_.check(recordValue(record, "start") == "\"" + options_.max + "\"" &&
                      recordValue(record, "show") == "10",
                  "QevmarkToMax starts 3ds Max by its path, show state 10");
    const std::string imported = recordValue(record, "import");
    report_.step("3ds Max (stand-in)",
                 "imports the OBJ: " + fieldOf(imported, "faces") + " faces as " +
                     fieldOf(imported, "triangles") + " triangles; the artist moves it up",
                 atof(fieldOf(imported, "ms").c_str()));
    // Any "error=" field in the import line means the import failed.
    report_.check(imported.find("error=") == std::string::npos, "3ds Max imports the OBJ");
    const std::string xmax = recordValue(record, "xmax");
    report_.step("3ds Max (stand-in)",
                 "writes " + fileNote(kEntry + ".xmax") +
                     " and the object list; starts QevmarkFromMax; peak working set of 3ds Max " +
                     megabytes(_atoi64(fieldOf(xmax, "peak_working_set").c_str())),
                 atof(fieldOf(xmax, "ms").c_str()));
    report_.check(recordValue(record, "return") == "started", "3ds Max starts the way back");
}

// --- The Modo road. Modo has no sender: the artist opens Ardune's file in
// Modo, edits it and saves it over the same file; Ardune takes it back.

std::string folderOf(const std::string& path) {
    // Drops the last component after a backslash. A path without one has no folder to drop, and
    // npos makes substr keep it whole.
    return path.substr(0, path.find_last_of('\\'));
}

bool RoundTrip::checkModoSetUp() {
    // The configuration file and the plug-in are looked for under the folder of Modo's executable,
    // in resrc and extra.
    const std::string folder = folderOf(options_.modo);
    report_.check(fileExists(folder + "\\resrc\\Qev_Cat401.cfg") &&
                      fileExists(folder + "\\extra\\qevio.lx"),
                  "the installer put the configuration file and the plug-in in place: " + folder);
    return report_.check(locatedPath("Modo") == options_.modo,
                         "the located Modo is the one that runs: " + options_.modo);
}

// The artist opens Sculpt.qev in Modo (the host, with the installed
// plug-in), moves a group of points, keeps the UVs and saves over the file.
void RoundTrip::playModo() {
    const std::string plugin = folderOf(options_.modo) + "\\extra\\qevio.lx";
    // Integer division gives the group, e.g. 1001 points give 250, and takeBackFromModo passes the
    // same count to the comparison.
    const int64_t group = mesh_.vertexCount() / 4;
    char edit[128];
    // The edit follows the file name as " count x y z", e.g. " 250 0.25 0.5 -0.125" for 1000
    // points.
    snprintf(edit, sizeof edit, " %lld %g %g %g", (long long)group, double(kModoMove.x),
             double(kModoMove.y), double(kModoMove.z));
    std::string line =
        "\"" + options_.modo + "\" \"" + plugin + "\" edit \"" + kEntry + ".qev\"" + edit;
    // Flushed so that every line printed so far is out before the host is started on the same
    // console.
    fflush(stdout);
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    bool ended = false;
    // Stays 1 if the host cannot be started, so the check below fails.
    DWORD code = 1;
    if (CreateProcessA(options_.modo.c_str(), &line[0], nullptr, nullptr, FALSE, 0, nullptr,
                       nullptr, &startup, &process)) {
        // A host still running at the timeout is killed, and its exit code then reads 1.
        ended = WaitForSingleObject(process.hProcess, options_.timeoutMs) == WAIT_OBJECT_0;
        if (!ended)
            TerminateProcess(process.hProcess, 1);
        GetExitCodeProcess(process.hProcess, &code);
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    }
    // Lets the watch see the end of the run, so runMs reports its time.
    watch_.waitForEnd(kModo, 5000);
    report_.step("Modo (stand-in)",
                 "qevio.lx loads Sculpt.qev; the artist moves " + std::to_string(group) + " of " +
                     std::to_string(mesh_.vertexCount()) + " points; qevio.lx saves " +
                     fileNote(kEntry + ".qev") + " over it",
                 runMs(watch_, kModo));
    report_.check(ended && code == 0, "Modo opens, edits and saves the sculpt");
}

void RoundTrip::takeBackFromModo() {
    double start = report_.nowMs();
    // Modo has no sender and no object list, so the file is pre-imported straight from the entry,
    // without the return script's list calls.
    const float imported = call("QevPreImport", kEntry + ".qev");
    report_.step("Ardune (QevDLL)", "QevPreImport(Sculpt.qev) = " + textOf(imported),
                 report_.nowMs() - start);
    report_.check(imported == 0.0f, "QevPreImport succeeds");

    start = report_.nowMs();
    const SculptComparison back =
        compareWithSculpt(mesh_, kEntry + ".qev", kModoMoveInArdune, mesh_.vertexCount() / 4);
    report_.step("Ardune", comparisonNote(back), report_.nowMs() - start);
    checkMeshBack(back, "the vertex positions come back as the artist moved them");
    // The texture is expected with forward slashes, as the library gave it when sent; Modo keeps
    // the sent texture, unlike Photoshop, which returns the painted one.
    std::string sentTexture = kSentTexture;
    std::replace(sentTexture.begin(), sentTexture.end(), '\\', '/');
    report_.check(back.texturePath == sentTexture, "the sent texture comes back");
}

void RoundTrip::summarize() {
    if (toMax()) {
        report_.note("QevmarkToMax: " + runNote(watch_, kQevmarkToMax));
        report_.note("3ds Max (stand-in): " + runNote(watch_, kMax));
        report_.note("QevmarkFromMax: " + runNote(watch_, kQevmarkFromMax));
        report_.note("QevmarkFromApp: " + runNote(watch_, kQevmarkFromApp));
    } else if (toModo()) {
        report_.note("Modo (stand-in, with the plug-in): " + runNote(watch_, kModo));
    } else {
        report_.note("QevmarkToPhotoshop: " + runNote(watch_, kQevmarkToPhotoshop));
        report_.note("Photoshop (stand-in, with the plug-in): " + runNote(watch_, kPhotoshop));
        report_.note("QevmarkFromApp: " + runNote(watch_, kQevmarkFromApp));
    }
    // psapi reports this process's own peak, which includes the loaded library's memory.
    PROCESS_MEMORY_COUNTERS counters = {};
    counters.cb = sizeof counters;
    GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
    report_.note("Ardune (stand-in, with QevDLL): peak working set " +
                 megabytes(int64_t(counters.PeakWorkingSetSize)));
}

bool RoundTrip::run() {
    printf("round trip Ardune -> %s -> Ardune: %lld quads (%d x %d torus)\n",
           toMax() ? "3ds Max" : appName().c_str(), (long long)mesh_.faceCount(), mesh_.rings(),
           mesh_.sides());
    const double start = report_.nowMs();
    if (toMax())
        DeleteFileA(maxRecord_.c_str()); // 3ds Max is started by the road
    if (toModo()) {
        // The Modo road stops before any send: the sculpt is written and post-exported, then the
        // host edits it directly.
        if (report_.check(window_.start(), "Ardune's window is up") && startHub() &&
            setUpApplications() && writeSculpt()) {
            playModo();
            takeBackFromModo();
        }
    } else if (report_.check(window_.start(), "Ardune's window is up") &&
               (toMax() || openPhotoshop()) && startHub() && setUpApplications() && sendObject()) {
        if (toMax()) {
            followQevmarkToMax();
            followMax();
        } else {
            followQevmarkToPhotoshop();
            followPhotoshop();
        }
        followReturn();
        takeObjectBack();
    }
    // Closing runs after failures too, so no host stays open; with no window of that class,
    // closeApplication does nothing.
    if (toMax())
        closeApplication("3DSMAX");
    else
        closePhotoshop();
    // Notes are printed even after a failure, from whatever the watch has seen.
    summarize();
    printf("round trip %s in %.1f s\n", report_.passed() ? "passed" : "FAILED",
           (report_.nowMs() - start) / 1000.0);
    return report_.passed();
}

int roundTrip(int argc, char** argv) {
    Options options;
    // Bad options answer with the usage text and exit code 2, apart from 1 for a failed trip.
    if (!parseOptions(argc, argv, options)) {
        fprintf(stderr, "usage: Ardune.exe --round-trip --faces N (--photoshop <path> "
                        "[--photoshop-running] | --max <path> | --modo <path>) "
                        "[--timeout <seconds>]\n");
        return 2;
    }
    // These names are the processes the report can time; the watch is built before the report and
    // trip, which keep references to it.
    ProcessWatch watch({kQevmarkToPhotoshop, kPhotoshop, kQevmarkToMax, kMax, kQevmarkFromMax,
                        kQevmarkFromApp, kModo});
    Report report(watch);
    RoundTrip trip(options, report, watch);
    return trip.run() ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    // Only argv[1] selects the mode; each of the three named modes parses its own remaining
    // arguments.
    if (argc > 1 && strcmp(argv[1], "--round-trip") == 0)
        return roundTrip(argc, argv);
    if (argc > 1 && strcmp(argv[1], "--send-maya") == 0)
        return sendToMayaTwice(argc, argv);
    if (argc > 1 && strcmp(argv[1], "--extras") == 0)
        return runSmallerRoads(argc, argv);
    // Any other first argument, or none, is taken as a launch by the bridge and is passed on to
    // the Ardune that already runs.
    return handLaunchToRunningArdune() ? 0 : 1;
}
