// Windows-side test helpers: the tests' own folder, waiting for files that
// another process writes, running processes, and dismissing message boxes.
// Every wait is bounded.
#pragma once

#include <string>
#include <vector>

// Folder of the running test executable (where every built program lies),
// with a trailing backslash.
std::string binFolder();

// Polls until the file exists and can be read whole; false on time-out.
bool waitForFile(const std::string& path, int timeoutMs);

// Runs a command line and waits for it; the exit code, or -1 when it could
// not be started or did not end in time (it is then terminated).
int runProcess(const std::string& commandLine, int timeoutMs);

// Makes every folder of the path.
void makeFolders(const std::string& path);
// Deletes a folder and everything below it; missing is fine.
void removeTree(const std::string& path);
// Copies a built program (from binFolder) to a new path, making folders.
bool installProgram(const std::string& builtName, const std::string& targetPath);

// What a message box said when the test found and dismissed it.
struct SeenDialog {
    bool found = false;
    std::string title;
    std::string text;
};

// Waits for a top-level dialog of class "#32770" from any process, reads its
// title and message, and presses OK.
SeenDialog dismissDialog(int timeoutMs);

// Parses a stand-in's "key=value" record into one value ("" when missing).
std::string recordValue(const std::string& record, const std::string& key);

// The sub-folder names of a folder (not "." or "..") in the order the
// system lists them: tests derive expected orders from this listing.
std::vector<std::string> listedFolders(const std::string& folder);
