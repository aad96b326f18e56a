// Windows-side test helpers: the tests' own folder, waiting for files that
// another process writes, running processes, and dismissing message boxes.
// Every wait is bounded.
#pragma once

#include <ostream>
#include <string>
#include <vector>

// Folder of the running test executable (where every built program lies),
// with a trailing backslash.
std::string binFolder();

// Polls until the file exists and can be read whole; false on time-out.
bool waitForFile(const std::string& path, int timeoutMs);

// Runs a command line and waits for it; the exit code, or -1 when it could
// not be started or did not end in time (it is then terminated). Programs
// that exit with -1 themselves need runProgram, which tells these apart.
int runProcess(const std::string& commandLine, int timeoutMs);

// What became of a program that a test ran.
struct ProcessRun {
    bool started = false;
    bool ended = false; // within the time-out; otherwise it was terminated
    unsigned long exitCode = 0;
    // It ran to its end with this code (-1 is 0xFFFFFFFF).
    bool exitedWith(int code) const {
        return started && ended && exitCode == static_cast<unsigned long>(code);
    }
};
std::ostream& operator<<(std::ostream& out, const ProcessRun& run);

// A change of the environment the program inherits.
struct EnvironmentChange {
    std::string name;
    std::string value;
    bool unset = false; // removed instead of set
};

struct ProcessOptions {
    // The text after the quoted program path, exactly as given.
    std::string arguments;
    std::vector<EnvironmentChange> environment;
    std::string folder; // its working folder; "" for the test's own
    int timeoutMs = 20000;
};

// Runs the program (its path quoted on the command line) and waits for it.
ProcessRun runProgram(const std::string& program, const ProcessOptions& options);
ProcessRun runProgram(const std::string& program, const std::string& arguments = "",
                      int timeoutMs = 20000);

// Makes every folder of the path.
void makeFolders(const std::string& path);
// Deletes a folder and everything below it; missing is fine.
void removeTree(const std::string& path);
// Makes the folder prefix and folders below it so that the folder's path
// has exactly length characters; that path, without a trailing separator
// ("" when length cannot be reached from prefix).
std::string folderOfLength(const std::string& prefix, size_t length);
// The longest whole path of a file that a plain CreateFileA makes, probed
// once per process below the temporary folder.
size_t longestPlainPath();
// The longest whole path that the system writes a file at: Windows' own
// limit, 259 (MAX_PATH with its NUL), or longestPlainPath() where that is
// shorter. Wine's plain write goes one further; the system's writes do not.
size_t longestWrittenPath();
// Paths of a file called name, one for each whole length from 250 up to
// longestWrittenPath(), each in folders of its own made below prefix.
std::vector<std::string> pathsToTheLimit(const std::string& prefix, const std::string& name);
// Copies a built program (from binFolder) to a new path, making folders.
bool installProgram(const std::string& builtName, const std::string& targetPath);

// What a message box said when the test found and dismissed it.
struct SeenDialog {
    bool found = false;
    std::string title;
    std::string text;
};

// Waits for a top-level dialog of class "#32770" of this process, reads its
// title and message, and presses OK. A box of another program (Wine's crash
// box of a test run beside this one, say) is never taken for it.
SeenDialog dismissDialog(int timeoutMs);
// The same for a box of a process that runs the program at that path.
SeenDialog dismissDialogOf(const std::string& program, int timeoutMs);

// Parses a stand-in's "key=value" record into one value ("" when missing).
std::string recordValue(const std::string& record, const std::string& key);

// The sub-folder names of a folder (not "." or "..") in the order the
// system lists them: tests derive expected orders from this listing.
std::vector<std::string> listedFolders(const std::string& folder);
// The same for every entry, files and folders.
std::vector<std::string> listedNames(const std::string& folder);

// The user's documents folder (the shell's), and whether it and every folder
// above it are real folders: Wine shows a link as a reparse point, and a
// fresh prefix links the profile folders to the machine's home folder. A
// test that writes into a profile checks this first.
std::string documentsFolder();
bool isSandboxedFolder(const std::string& folder);
