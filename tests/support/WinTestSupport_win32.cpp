/*
 * Runs other programs and watches their effects for Windows tests. runProgram builds a quoted
 * command line and, when changes are given, a whole environment block; runLine then starts the
 * process, waits with a time-out and records in a ProcessRun whether it started, ended and with
 * what code, which runProcess folds back into one int. The path helpers probe once per process how
 * long a path CreateFileA accepts and build folder chains of exact lengths up to it.
 * dismissDialogOwnedBy polls top-level windows for a visible dialog of the wanted process, reads
 * it and posts OK.
 */
#include "WinTestSupport.h"

#include "TestFiles.h"

#include <windows.h>

#include <shlobj.h>

#include <algorithm>
#include <filesystem>

namespace fs = std::filesystem;

std::string binFolder() {
    char path[MAX_PATH];
    const DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string folder(path, n);
    return folder.substr(0, folder.find_last_of("\\/") + 1);
}

bool waitForFile(const std::string& path, int timeoutMs) {
    // Polls every 20 ms, so a time-out of 1000 allows 51 attempts; sharing only reads means a file
    // still open for writing elsewhere is not reported yet.
    for (int waited = 0; waited <= timeoutMs; waited += 20) {
        HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE) {
            CloseHandle(file);
            return true;
        }
        Sleep(20);
    }
    return false;
}

namespace {

bool sameName(const std::string& a, const std::string& b) {
    return a.size() == b.size() && _stricmp(a.c_str(), b.c_str()) == 0;
}

// This process's environment with the changes applied, as a block for
// CreateProcess.
std::string changedEnvironment(const std::vector<EnvironmentChange>& changes) {
    std::vector<std::string> entries;
    // Copies each NUL-terminated entry of the inherited block up to the empty entry that ends it.
    if (char* block = GetEnvironmentStringsA()) {
        for (const char* entry = block; *entry; entry += strlen(entry) + 1)
            entries.push_back(entry);
        FreeEnvironmentStringsA(block);
    }
    for (const EnvironmentChange& change : changes) {
        std::vector<std::string> kept;
        for (const std::string& entry : entries) {
            // "=C:=C:\..." entries have their '=' after the first character.
            const size_t equals = entry.find('=', 1);
            // Every entry with the change's name is dropped, whatever its case, so a set replaces
            // the inherited value instead of adding a second one.
            if (!sameName(entry.substr(0, equals), change.name))
                kept.push_back(entry);
        }
        // A set change appends its entry after the kept ones; an unset one leaves it out, which is
        // why cmd then shows %QEV_DROPPED% unexpanded.
        if (!change.unset)
            kept.push_back(change.name + "=" + change.value);
        entries.swap(kept);
    }
    std::string block;
    for (const std::string& entry : entries)
        block += entry + '\0';
    // Each entry keeps its NUL and one more NUL ends the block, the layout CreateProcessA takes
    // for an ANSI environment.
    return block + '\0';
}

} // namespace

std::ostream& operator<<(std::ostream& out, const ProcessRun& run) {
    if (!run.started)
        return out << "did not start";
    if (!run.ended)
        return out << "did not end in time";
    return out << "exit code " << static_cast<long>(static_cast<int>(run.exitCode));
}

namespace {

// Starts a command line (application: the program's path, or null to take
// it from the line) and waits for it, terminating it when late.
ProcessRun runLine(const char* application, std::string line, const std::string& environment,
                   const std::string& folder, int timeoutMs) {
    ProcessRun run;
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    // An empty environment or folder passes null, so the child inherits this process's; line is
    // taken by value because CreateProcessA may write into its command line.
    if (!CreateProcessA(application, &line[0], nullptr, nullptr, FALSE, 0,
                        environment.empty() ? nullptr : const_cast<char*>(environment.data()),
                        folder.empty() ? nullptr : folder.c_str(), &startup, &process))
        return run;
    run.started = true;
    if (WaitForSingleObject(process.hProcess, static_cast<DWORD>(timeoutMs)) == WAIT_OBJECT_0) {
        DWORD code = 0;
        // ended stays false when the exit code cannot be read, so exitedWith then fails instead of
        // matching a code of 0.
        run.ended = GetExitCodeProcess(process.hProcess, &code) != 0;
        run.exitCode = code;
    } else {
        // A failed wait lands here too; the process is terminated, given up to 5 seconds to go,
        // and no exit code is recorded.
        TerminateProcess(process.hProcess, 1);
        WaitForSingleObject(process.hProcess, 5000);
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return run;
}

} // namespace

ProcessRun runProgram(const std::string& program, const ProcessOptions& options) {
    // Quoting keeps a path with spaces as one argument; the path is also passed as the application
    // name, so no search is made.
    std::string line = "\"" + program + "\"";
    if (!options.arguments.empty())
        line += " " + options.arguments;
    const std::string environment =
        options.environment.empty() ? std::string() : changedEnvironment(options.environment);
    return runLine(program.c_str(), line, environment, options.folder, options.timeoutMs);
}

ProcessRun runProgram(const std::string& program, const std::string& arguments, int timeoutMs) {
    ProcessOptions options;
    options.arguments = arguments;
    options.timeoutMs = timeoutMs;
    return runProgram(program, options);
}

int runProcess(const std::string& commandLine, int timeoutMs) {
    const ProcessRun run = runLine(nullptr, commandLine, "", "", timeoutMs);
    // Both failures become -1, which cannot be told from a program's own exit code of -1.
    return run.started && run.ended ? static_cast<int>(run.exitCode) : -1;
}

void makeFolders(const std::string& path) {
    std::error_code ignored;
    fs::create_directories(path, ignored);
}

void removeTree(const std::string& path) {
    std::error_code ignored;
    fs::remove_all(path, ignored);
}

std::string folderOfLength(const std::string& prefix, size_t length) {
    // length equal to the prefix's size gives the prefix itself; one more would leave room for
    // only a lone separator, so it is refused.
    if (length < prefix.size() || length == prefix.size() + 1)
        return "";
    std::string folder = prefix;
    while (folder.size() < length) {
        // A separator and up to 100 characters a level, never leaving one
        // character over (a separator alone).
        size_t step = std::min<size_t>(length - folder.size(), 101);
        // E.g. 102 left: a step of 101 would leave 1, so 100 is taken and the next level takes the
        // last 2, a separator and one 'p'.
        if (length - folder.size() - step == 1)
            --step;
        folder += "\\" + std::string(step - 1, 'p');
    }
    makeFolders(folder);
    return folder;
}

size_t longestPlainPath() {
    // Initialised once on first call; every later call returns the same probe result.
    static const size_t longest = [] {
        const std::string base =
            makeScratchFolder("longest-path-" + std::to_string(GetCurrentProcessId()));
        // The probe folder's path is exactly 200 characters, so a file name of n characters gives
        // a path of 201 + n.
        const std::string folder = folderOfLength(base + "probe", 200);
        size_t found = 0;
        // Tries ever longer names until CreateFileA first fails, keeping the last length that
        // worked; deleting each file lets CREATE_NEW succeed for the next. If one character
        // already fails, the result is 0.
        for (size_t n = 1; n < 256; ++n) {
            const std::string path = folder + "\\" + std::string(n, 'f');
            HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
            if (file == INVALID_HANDLE_VALUE)
                break;
            CloseHandle(file);
            DeleteFileA(path.c_str());
            found = path.size();
        }
        removeTree(base);
        return found;
    }();
    return longest;
}

size_t longestWrittenPath() {
    return std::min<size_t>(longestPlainPath(), MAX_PATH - 1);
}

std::vector<std::string> pathsToTheLimit(const std::string& prefix, const std::string& name) {
    std::vector<std::string> paths;
    // Each length gets its own folder named after it, length - 1 - name.size() long so the
    // separator and name land exactly on length; e.g. 250 with "a.txt" needs a 244-character
    // folder.
    for (size_t length = 250; length <= longestWrittenPath(); ++length)
        paths.push_back(folderOfLength(prefix + std::to_string(length), length - 1 - name.size()) +
                        "\\" + name);
    return paths;
}

bool installProgram(const std::string& builtName, const std::string& targetPath) {
    const fs::path target(targetPath);
    makeFolders(target.parent_path().string());
    return CopyFileA((binFolder() + builtName).c_str(), targetPath.c_str(), FALSE) != 0;
}

namespace {

struct DialogSearch {
    const char* program = nullptr; // nullptr: this process
    HWND found = nullptr;
};

std::string programOfProcess(DWORD processId) {
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId);
    if (!process)
        return "";
    // size goes in as the buffer's capacity and comes back as the length written, without the NUL.
    char path[MAX_PATH * 2] = "";
    DWORD size = sizeof path;
    const bool known = QueryFullProcessImageNameA(process, 0, path, &size) != 0;
    CloseHandle(process);
    // An unopenable process or unreadable name gives "", which matches no program path.
    return known ? std::string(path, size) : std::string();
}

bool isSearchedOwner(HWND window, const DialogSearch& search) {
    DWORD processId = 0;
    GetWindowThreadProcessId(window, &processId);
    if (!search.program)
        return processId == GetCurrentProcessId();
    // Compares whole image paths without case, so program must be the full path the system
    // reports.
    return _stricmp(programOfProcess(processId).c_str(), search.program) == 0;
}

BOOL CALLBACK findDialog(HWND window, LPARAM param) {
    auto& search = *reinterpret_cast<DialogSearch*>(param);
    char className[64] = "";
    GetClassNameA(window, className, sizeof className);
    // A box is shown only once its title and message are set.
    if (strcmp(className, "#32770") == 0 && IsWindowVisible(window) &&
        isSearchedOwner(window, search)) {
        search.found = window;
        return FALSE;
    }
    return TRUE;
}

std::string windowText(HWND window) {
    char text[4096] = "";
    GetWindowTextA(window, text, sizeof text);
    return text;
}

SeenDialog dismissDialogOwnedBy(const char* program, int timeoutMs) {
    SeenDialog seen;
    // Each round enumerates all top-level windows afresh; the first round starts at once, later
    // ones after 20 ms.
    for (int waited = 0; waited <= timeoutMs; waited += 20) {
        DialogSearch search;
        search.program = program;
        EnumWindows(findDialog, reinterpret_cast<LPARAM>(&search));
        if (search.found) {
            seen.found = true;
            seen.title = windowText(search.found);
            // A message box shows its message in the static control 0xFFFF.
            if (HWND message = GetDlgItem(search.found, 0xFFFF))
                seen.text = windowText(message);
            // Posted, not sent, so this call does not wait for the box's thread to handle the
            // click.
            PostMessageA(search.found, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
            return seen;
        }
        Sleep(20);
    }
    return seen;
}

} // namespace

SeenDialog dismissDialog(int timeoutMs) {
    return dismissDialogOwnedBy(nullptr, timeoutMs);
}

SeenDialog dismissDialogOf(const std::string& program, int timeoutMs) {
    return dismissDialogOwnedBy(program.c_str(), timeoutMs);
}

std::string recordValue(const std::string& record, const std::string& key) {
    const std::string prefix = key + "=";
    size_t start = 0;
    while (start < record.size()) {
        size_t end = record.find('\n', start);
        if (end == std::string::npos)
            end = record.size();
        // Matches only at a line's start and the first match wins; the "=" in the prefix keeps key
        // "path" from matching "paths=...".
        if (record.compare(start, prefix.size(), prefix) == 0)
            return record.substr(start + prefix.size(), end - start - prefix.size());
        start = end + 1;
    }
    return "";
}

namespace {

std::vector<std::string> listedEntries(const std::string& folder, bool foldersOnly) {
    std::vector<std::string> names;
    WIN32_FIND_DATAA data;
    HANDLE search = FindFirstFileA((folder + "\\*").c_str(), &data);
    if (search == INVALID_HANDLE_VALUE)
        return names;
    do {
        const std::string name = data.cFileName;
        const bool isFolder = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        // Keeps the system's order, unlike folderEntries, which sorts.
        if ((isFolder || !foldersOnly) && name != "." && name != "..")
            names.push_back(name);
    } while (FindNextFileA(search, &data));
    FindClose(search);
    return names;
}

} // namespace

std::vector<std::string> listedFolders(const std::string& folder) {
    return listedEntries(folder, true);
}

std::vector<std::string> listedNames(const std::string& folder) {
    return listedEntries(folder, false);
}

std::string documentsFolder() {
    char path[MAX_PATH] = "";
    if (FAILED(SHGetFolderPathA(nullptr, CSIDL_PERSONAL, nullptr, SHGFP_TYPE_CURRENT, path)))
        return "";
    return path;
}

bool isSandboxedFolder(const std::string& folder) {
    if (folder.empty())
        return false;
    std::string path = folder;
    for (;;) {
        const DWORD attributes = GetFileAttributesA(path.c_str());
        // Every level must exist, be a folder and not be a reparse point; one link above makes the
        // whole path fail.
        if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY) ||
            (attributes & FILE_ATTRIBUTE_REPARSE_POINT))
            return false;
        // E.g. "C:\Users\me" checks itself and "C:\Users", then stops at the separator at index 2
        // without checking the drive.
        const size_t separator = path.find_last_of("\\/");
        // Up to the drive's root, "C:\".
        if (separator == std::string::npos || separator <= 2)
            return true;
        path.erase(separator);
    }
}
