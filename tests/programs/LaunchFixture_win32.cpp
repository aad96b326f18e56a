#include "LaunchFixture.h"

#include "TestFiles.h"

#include <cstring>
#include <thread>

int runProgramIn(const std::string& program, const std::string& folder, int timeoutMs) {
    // The program inherits the folder; the quotes keep its path whole.
    char previous[MAX_PATH] = "";
    // The working folder is process-wide, so it is saved here and restored after the run; if the
    // switch fails, nothing is started and nothing needs restoring.
    GetCurrentDirectoryA(MAX_PATH, previous);
    if (!SetCurrentDirectoryA(folder.c_str()))
        return -1;
    const int result = runProcess("\"" + program + "\"", timeoutMs);
    SetCurrentDirectoryA(previous);
    return result;
}

SeenDialog runExpectingDialog(const std::string& program, const std::string& folder,
                              int& exitCode) {
    SeenDialog seen;
    // The dismisser is already watching before the program starts, and the join keeps the captured
    // references and seen valid until it has finished.
    std::thread dismisser([&seen, &program] { seen = dismissDialogOf(program, 15000); });
    exitCode = runProgramIn(program, folder, 20000);
    dismisser.join();
    return seen;
}

std::string launchRecord(const std::string& standInPath, int timeoutMs) {
    const std::string record = standInPath + ".record.txt";
    return waitForFile(record, timeoutMs) ? readBytes(record) : std::string();
}

std::vector<std::string> launchRecords(const std::string& standInPath) {
    // A record starts with its cmdline= line; a command line has no newline.
    const std::string bytes = readBytes(standInPath + ".record.txt");
    std::vector<std::string> records;
    size_t start = 0;
    while (start < bytes.size()) {
        // Splits just after the newline before "cmdline=", so "cmdline=a\nargs=x\ncmdline=b\n"
        // gives "cmdline=a\nargs=x\n" and "cmdline=b\n"; an empty or missing file gives no
        // records.
        size_t next = bytes.find("\ncmdline=", start);
        next = next == std::string::npos ? bytes.size() : next + 1;
        records.push_back(bytes.substr(start, next - start));
        start = next;
    }
    return records;
}

bool hasLaunchWithArgs(const std::string& standInPath, const std::string& args, int timeoutMs) {
    // The file is read before the first sleep, so a record already written returns at once; after
    // that it is re-read every 100 ms.
    for (int waited = 0;; waited += 100) {
        for (const std::string& record : launchRecords(standInPath))
            if (recordValue(record, "args") == args)
                return true;
        if (waited >= timeoutMs)
            return false;
        Sleep(100);
    }
}

bool noLaunchRecord(const std::string& standInPath) {
    // Long enough for a stand-in that was started to have written it.
    return !waitForFile(standInPath + ".record.txt", 1000);
}

namespace {

struct WindowLookup {
    DWORD processId;
    const char* text;
    bool byTitle; // else by class name
    HWND found;
};

BOOL CALLBACK findWindowOfProcess(HWND window, LPARAM param) {
    WindowLookup& search = *reinterpret_cast<WindowLookup*>(param);
    DWORD processId = 0;
    GetWindowThreadProcessId(window, &processId);
    char text[256] = "";
    if (search.byTitle)
        GetWindowTextA(window, text, sizeof text);
    else
        GetClassNameA(window, text, sizeof text);
    if (processId != search.processId || strcmp(text, search.text) != 0)
        return TRUE;
    search.found = window;
    // The first matching window stops the enumeration, so with several matches the first one
    // listed is returned.
    return FALSE;
}

HWND findWindowOfProcess(uint32_t processId, const std::string& text, bool byTitle) {
    WindowLookup search{processId, text.c_str(), byTitle, nullptr};
    EnumWindows(findWindowOfProcess, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

} // namespace

HWND windowOf(uint32_t processId, const std::string& className) {
    return findWindowOfProcess(processId, className, false);
}

HWND windowTitled(uint32_t processId, const std::string& title) {
    return findWindowOfProcess(processId, title, true);
}

std::vector<int> frontsOf(const std::string& record) {
    std::vector<int> fronts;
    size_t at = 0;
    while ((at = record.find("front=", at)) != std::string::npos) {
        at += 6;
        // atoi reads the digits after "front=" and gives 0 when none follow, so
        // "front=2\nfront=0\n" yields {2, 0}.
        fronts.push_back(atoi(record.c_str() + at));
    }
    return fronts;
}

void removeTreeWhenFree(const std::string& path) {
    for (int waited = 0; waited < 5000 && pathExists(path); waited += 50) {
        removeTree(path);
        // Sleeps only when a removal left the path in place, so the loop ends as soon as the tree
        // is gone, or after about 5 s.
        if (pathExists(path))
            Sleep(50);
    }
}

bool ForegroundBaseline::take() {
    if (!owner_.start({WindowSpec{"QevTestForeground", WindowSpec::TopLevel}}))
        return false;
    for (int waited = 0; waited < 5000; waited += 20) {
        // The request can be refused, so it is repeated every 20 ms for up to 5 s until this
        // window is reported as the foreground one.
        SetForegroundWindow(window());
        if (GetForegroundWindow() == window())
            return true;
        Sleep(20);
    }
    return false;
}
